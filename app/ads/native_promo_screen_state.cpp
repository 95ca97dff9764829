#include "ads/native_promo_screen_state.h"

#include "core/texts/translate.h"
#include "core/ui/app_colors.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QString accentText(const RemoteAdItem& item) {
    return QStringList{item.kind, item.badge, item.action}.join(QLatin1Char(' ')).toLower();
}

}  // namespace

std::pair<QColor, QColor> nativePromoAccent(const RemoteAdItem& item) {
    const QString text = accentText(item);
    if (text.contains(u"premium")) return {QColor(0xF59E0B), QColor(0xEA580C)};
    if (text.contains(u"game") || text.contains(u"игр")) return {QColor(0x8B5CF6), QColor(0x4F46E5)};
    if (text.contains(u"news") || text.contains(u"нов")) return {QColor(0x3B82F6), QColor(0x2563EB)};
    if (text.contains(u"collection") || text.contains(u"подбор")) return {QColor(0x10B981), QColor(0x059669)};
    return {QColor(0x6366F1), QColor(0x3B82F6)};
}

QString nativePromoButtonIcon(const RemoteAdItem& item) {
    const QString text = accentText(item);
    if (text.contains(u"premium")) return QStringLiteral("military_tech");
    if (text.contains(u"game") || text.contains(u"игр")) return QStringLiteral("sports_esports");
    if (text.contains(u"teaser")) return QStringLiteral("play_arrow");
    return QStringLiteral("open_in_new");
}

QColor nativePromoAccentInk(const QColor& accent) {
    const QColor white(0xFFFFFF);
    return luminanceContrast(white, accent) >= 3.0 ? white : QColor(0x0F172A);
}

bool nativePromoCardsInRow(double bodyWidth, double bodyHeight) { return bodyWidth > bodyHeight && bodyWidth >= 720; }

NativePromoScreenState::NativePromoScreenState(QObject* parent) : AdCardsScreenState(parent) {}

QString NativePromoScreenState::headlineBadge() const {
    const QString badge = badgeText().trimmed();
    return translateText(badge.isEmpty() ? title().trimmed() : badge);
}

QString NativePromoScreenState::headlineTitle() const { return adTextOr(title(), "Пока запускается серия"); }

QString NativePromoScreenState::headlineDescription() const {
    return adTextOr(description(),
                    "Подборки и тизеры внутри приложения — аккуратно, быстро и "
                    "без лишней перегрузки экрана.");
}

QVariantList NativePromoScreenState::cards() const {
    QVariantList cards;
    for (const RemoteAdItem& item : itemRecords()) {
        const auto [start, end] = nativePromoAccent(item);
        QString badge = item.badge.trimmed();
        if (badge.isEmpty()) badge = item.title.trimmed();
        cards.append(QVariantMap{
            {QStringLiteral("badge"), adTextOr(badge, "Тизер")},
            {QStringLiteral("imageUrl"), item.imageUrl},
            {QStringLiteral("description"), adTextOr(item.description,
                                                     "Подборка внутри приложения. Открой карточку и затем просто "
                                                     "возвращайся к просмотру.")},
            {QStringLiteral("buttonText"), adTextOr(item.buttonText, "Открыть")},
            {QStringLiteral("link"), item.link},
            {QStringLiteral("buttonEnabled"), !item.link.trimmed().isEmpty()},
            {QStringLiteral("accentStart"), start},
            {QStringLiteral("accentEnd"), end},
            {QStringLiteral("accentInk"), nativePromoAccentInk(start)},
            {QStringLiteral("icon"), nativePromoButtonIcon(item)},
        });
    }
    return cards;
}

void NativePromoScreenState::onStart() { _startTeaserReveal(); }

void NativePromoScreenState::_startTeaserReveal() { startReveal(180ms, int(itemRecords().size()), false); }

void NativePromoScreenState::openTeaserLink(int index) {
    QPointer<NativePromoScreenState> self(this);
    launch([self, index]() -> Task<void> {
        if (self) co_await self->_openTeaserLink(index);
    });
}

Task<void> NativePromoScreenState::_openTeaserLink(int index) { return openItemLink(index, true); }

}  // namespace quorvinel

#include "moc_native_promo_screen_state.cpp"
