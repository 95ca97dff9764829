#include "ads/game_teaser_ad_screen_state.h"

#include "core/texts/translate.h"

namespace quorvinel {

using namespace std::chrono_literals;

bool gameTeaserWideLayout(double width, double height) { return width >= 920 && width > height; }

QString gameTeaserFrontText(const RemoteAdItem& item, int index, bool wide) {
    if (!item.dialogText.trimmed().isEmpty()) return translateText(item.dialogText.trimmed());
    if (!wide) return translateText(QStringLiteral("Нажми на меня — покажу, что у меня есть!"));
    static const char* const kFronts[] = {"Нажми на меня — покажу бонусный мир.", "Посмотри, что у меня есть для тебя.",
                                          "Переверни карточку и запускай игру."};
    return translateText(QString::fromUtf8(kFronts[((index % 3) + 3) % 3]));
}

GameTeaserAdScreenState::GameTeaserAdScreenState(QObject* parent) : AdCardsScreenState(parent) {}

QString GameTeaserAdScreenState::eyebrow() const {
    if (!badgeText().trimmed().isEmpty()) return translateText(badgeText().trimmed());
    return adTextOr(title(), "Игровой тизер");
}

QString GameTeaserAdScreenState::headerDescription() const {
    return adTextOr(description(),
                    "Нажмите на карточку героини, переверните её и откройте "
                    "игровой тизер. После закрытия рекламы "
                    "вы сразу вернётесь к серии.");
}

QVariantList GameTeaserAdScreenState::cardsFor(bool wide) const {
    QVariantList cards;
    const QList<RemoteAdItem>& items = itemRecords();
    const int count = std::min<int>(int(items.size()), wide ? 3 : 1);
    for (int i = 0; i < count; ++i) {
        const RemoteAdItem& item = items.at(i);
        const QString badge = item.badge.trimmed();
        cards.append(QVariantMap{
            {QStringLiteral("badge"), badge.isEmpty() ? QString() : translateText(badge)},
            {QStringLiteral("imageUrl"), item.imageUrl.trimmed()},
            {QStringLiteral("frontText"), gameTeaserFrontText(item, i, wide)},
            {QStringLiteral("frontTitle"), adTextOr(item.title, "Игровая карточка")},
            {QStringLiteral("backBadge"), adTextOr(badge, "Тизер")},
            {QStringLiteral("backTitle"), adTextOr(item.title, "Игровой тизер")},
            {QStringLiteral("backDescription"),
             adTextOr(item.description, "Открой игровой тизер и затем вернись к просмотру серии.")},
            {QStringLiteral("buttonText"), adTextOr(item.buttonText, "Играть")},
            {QStringLiteral("link"), item.link.trimmed()},
            {QStringLiteral("buttonEnabled"), !item.link.trimmed().isEmpty()},
        });
    }
    return cards;
}

void GameTeaserAdScreenState::onStart() { startReveal(1s, std::clamp<int>(int(itemRecords().size()), 0, 3), true); }

void GameTeaserAdScreenState::openActionLink(int index) {
    QPointer<GameTeaserAdScreenState> self(this);
    launch([self, index]() -> Task<void> {
        if (self) co_await self->_openActionLink(index);
    });
}

Task<void> GameTeaserAdScreenState::_openActionLink(int index) {
    // The game teaser's notice stays in Russian.
    return openItemLink(index, false);
}

}  // namespace quorvinel

#include "moc_game_teaser_ad_screen_state.cpp"
