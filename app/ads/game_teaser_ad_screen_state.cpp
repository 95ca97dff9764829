#include "ads/game_teaser_ad_screen_state.h"

#include "ads/ad_page_arguments.h"
#include "core/texts/translate.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QString translatedOr(const QString& text, const char* fallback) {
    const QString trimmed = text.trimmed();
    return translateText(trimmed.isEmpty() ? QString::fromUtf8(fallback) : trimmed);
}

}  // namespace

bool gameTeaserWideLayout(double width, double height) { return width >= 920 && width > height; }

QString gameTeaserFrontText(const RemoteAdItem& item, int index, bool wide) {
    if (!item.dialogText.trimmed().isEmpty()) return translateText(item.dialogText.trimmed());
    if (!wide) return translateText(QStringLiteral("Нажми на меня — покажу, что у меня есть!"));
    static const char* const kFronts[] = {"Нажми на меня — покажу бонусный мир.", "Посмотри, что у меня есть для тебя.",
                                          "Переверни карточку и запускай игру."};
    return translateText(QString::fromUtf8(kFronts[((index % 3) + 3) % 3]));
}

GameTeaserAdScreenState::GameTeaserAdScreenState(QObject* parent) : AdScreenState(parent) {}

void GameTeaserAdScreenState::setTitle(const QString& value) {
    if (title_ == value) return;
    title_ = value;
    emit inputsChanged();
}

void GameTeaserAdScreenState::setDescription(const QString& value) {
    if (description_ == value) return;
    description_ = value;
    emit inputsChanged();
}

void GameTeaserAdScreenState::setBadgeText(const QString& value) {
    if (badgeText_ == value) return;
    badgeText_ = value;
    emit inputsChanged();
}

void GameTeaserAdScreenState::setFooterText(const QString& value) {
    if (footerText_ == value) return;
    footerText_ = value;
    emit inputsChanged();
}

void GameTeaserAdScreenState::setItems(const QVariantList& items) {
    if (isStarted()) return;
    itemMaps_ = items;
    items_ = adItemsFromList(items);
    emit inputsChanged();
}

QString GameTeaserAdScreenState::eyebrow() const {
    if (!badgeText_.trimmed().isEmpty()) return translateText(badgeText_.trimmed());
    return translatedOr(title_, "Игровой тизер");
}

QString GameTeaserAdScreenState::headerDescription() const {
    return translatedOr(description_,
                        "Нажмите на карточку героини, переверните её и откройте игровой тизер. После закрытия рекламы "
                        "вы сразу вернётесь к серии.");
}

QString GameTeaserAdScreenState::footer() const { return translateText(footerText_.trimmed()); }

QVariantList GameTeaserAdScreenState::cardsFor(bool wide) const {
    QVariantList cards;
    const int count = std::min<int>(int(items_.size()), wide ? 3 : 1);
    for (int i = 0; i < count; ++i) {
        const RemoteAdItem& item = items_.at(i);
        const QString badge = item.badge.trimmed();
        cards.append(QVariantMap{
            {QStringLiteral("badge"), badge.isEmpty() ? QString() : translateText(badge)},
            {QStringLiteral("imageUrl"), item.imageUrl.trimmed()},
            {QStringLiteral("frontText"), gameTeaserFrontText(item, i, wide)},
            {QStringLiteral("frontTitle"), translatedOr(item.title, "Игровая карточка")},
            {QStringLiteral("backBadge"), translatedOr(badge, "Тизер")},
            {QStringLiteral("backTitle"), translatedOr(item.title, "Игровой тизер")},
            {QStringLiteral("backDescription"),
             translatedOr(item.description, "Открой игровой тизер и затем вернись к просмотру серии.")},
            {QStringLiteral("buttonText"), translatedOr(item.buttonText, "Играть")},
            {QStringLiteral("link"), item.link.trimmed()},
            {QStringLiteral("buttonEnabled"), !item.link.trimmed().isEmpty()},
        });
    }
    return cards;
}

void GameTeaserAdScreenState::onStart() {
    revealedCount_ = items_.isEmpty() ? 0 : 1;
    emit revealedCountChanged();
    const int target = std::clamp<int>(int(items_.size()), 0, 3);
    if (target < 2) return;
    QPointer<GameTeaserAdScreenState> self(this);
    reveal_.start(1s, [self, target] {
        if (!self) return;
        if (!self->isShown() || self->revealedCount_ >= target) {
            self->reveal_.stop();
            return;
        }
        ++self->revealedCount_;
        emit self->revealedCountChanged();
        if (self->revealedCount_ >= target) self->reveal_.stop();
    });
}

void GameTeaserAdScreenState::onLeave() { reveal_.stop(); }

void GameTeaserAdScreenState::openActionLink(int index) {
    QPointer<GameTeaserAdScreenState> self(this);
    launch([self, index]() -> Task<void> {
        if (self) co_await self->_openActionLink(index);
    });
}

Task<void> GameTeaserAdScreenState::_openActionLink(int index) {
    if (index < 0 || index >= items_.size()) return Task<void>::ready();
    // The game teaser's notice stays in Russian.
    return openOutside(items_.at(index).link, false);
}

}  // namespace quorvinel
