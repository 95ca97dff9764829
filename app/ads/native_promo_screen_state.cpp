#include "ads/native_promo_screen_state.h"

#include "ads/ad_page_arguments.h"
#include "core/texts/translate.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QString accentText(const RemoteAdItem& item) {
    return QStringList{item.kind, item.badge, item.action}.join(QLatin1Char(' ')).toLower();
}

QString orDefault(const QString& text, const char* fallback) {
    const QString trimmed = text.trimmed();
    return translateText(trimmed.isEmpty() ? QString::fromUtf8(fallback) : trimmed);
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

bool nativePromoCardsInRow(double bodyWidth, double bodyHeight) { return bodyWidth > bodyHeight && bodyWidth >= 720; }

NativePromoScreenState::NativePromoScreenState(QObject* parent) : AdScreenState(parent) {}

void NativePromoScreenState::setTitle(const QString& value) {
    if (title_ == value) return;
    title_ = value;
    emit inputsChanged();
}

void NativePromoScreenState::setDescription(const QString& value) {
    if (description_ == value) return;
    description_ = value;
    emit inputsChanged();
}

void NativePromoScreenState::setBadgeText(const QString& value) {
    if (badgeText_ == value) return;
    badgeText_ = value;
    emit inputsChanged();
}

void NativePromoScreenState::setFooterText(const QString& value) {
    if (footerText_ == value) return;
    footerText_ = value;
    emit inputsChanged();
}

void NativePromoScreenState::setItems(const QVariantList& items) {
    if (isStarted()) return;
    itemMaps_ = items;
    items_ = adItemsFromList(items);
    emit inputsChanged();
}

QString NativePromoScreenState::headlineBadge() const {
    const QString badge = badgeText_.trimmed();
    return translateText(badge.isEmpty() ? title_.trimmed() : badge);
}

QString NativePromoScreenState::headlineTitle() const { return orDefault(title_, "Пока запускается серия"); }

QString NativePromoScreenState::headlineDescription() const {
    return orDefault(description_,
                     "Подборки и тизеры внутри приложения — аккуратно, быстро и без лишней перегрузки экрана.");
}

QString NativePromoScreenState::footer() const { return translateText(footerText_.trimmed()); }

QVariantList NativePromoScreenState::cards() const {
    QVariantList cards;
    for (const RemoteAdItem& item : items_) {
        const auto [start, end] = nativePromoAccent(item);
        QString badge = item.badge.trimmed();
        if (badge.isEmpty()) badge = item.title.trimmed();
        cards.append(QVariantMap{
            {QStringLiteral("badge"), orDefault(badge, "Тизер")},
            {QStringLiteral("imageUrl"), item.imageUrl},
            {QStringLiteral("description"),
             orDefault(item.description,
                       "Подборка внутри приложения. Открой карточку и затем просто возвращайся к просмотру.")},
            {QStringLiteral("buttonText"), orDefault(item.buttonText, "Открыть")},
            {QStringLiteral("link"), item.link},
            {QStringLiteral("buttonEnabled"), !item.link.trimmed().isEmpty()},
            {QStringLiteral("accentStart"), start},
            {QStringLiteral("accentEnd"), end},
            {QStringLiteral("icon"), nativePromoButtonIcon(item)},
        });
    }
    return cards;
}

void NativePromoScreenState::onStart() {
    revealedCount_ = items_.isEmpty() ? 0 : 1;
    emit revealedCountChanged();
    _startTeaserReveal();
}

void NativePromoScreenState::_startTeaserReveal() {
    if (items_.size() < 2) return;
    QPointer<NativePromoScreenState> self(this);
    reveal_.start(180ms, [self] {
        if (!self) return;
        if (!self->isShown() || self->revealedCount_ >= self->items_.size()) {
            self->reveal_.stop();
            return;
        }
        ++self->revealedCount_;
        emit self->revealedCountChanged();
    });
}

void NativePromoScreenState::onLeave() { reveal_.stop(); }

void NativePromoScreenState::openTeaserLink(int index) {
    QPointer<NativePromoScreenState> self(this);
    launch([self, index]() -> Task<void> {
        if (self) co_await self->_openTeaserLink(index);
    });
}

Task<void> NativePromoScreenState::_openTeaserLink(int index) {
    if (index < 0 || index >= items_.size()) return Task<void>::ready();
    return openOutside(items_.at(index).link, true);
}

}  // namespace quorvinel
