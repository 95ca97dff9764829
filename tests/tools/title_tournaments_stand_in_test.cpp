#include "core/profile/profile_api.h"
#include "shell/title/anime_tournaments_carousel.h"
#include "shell/title/favorite_characters_state.h"
#include "shell/title/title_tournament_cards.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The title page's tournament cards and favourite characters against the stand-in.
class TitleTournamentsStandInTest : public test::StandInClientTest {
protected:
    void signInDemo() {
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("no failure");
    }
    QList<AnimeCharacter> cast() const {
        return {{QStringLiteral("Мира"), QStringLiteral("/uploads/fotos/title-1003.png")},
                {QStringLiteral("Змей"), QStringLiteral("/uploads/fotos/title-1004.png")}};
    }
};

TEST_F(TitleTournamentsStandInTest, CardsAndHonoursOfTheDemoTitle) {
    const TitleTournamentCards record = runTask(fetchAnimeTournamentCards(1001));
    ASSERT_EQ(record.cards.size(), 5);
    EXPECT_EQ(record.serverTime, 1770681540);
    EXPECT_EQ(record.cards[1].status, "paused");  // read from its older keys
    EXPECT_EQ(record.cards[1].currentRound, 3);
    QList<qint64> shown;
    for (const TitleTournamentCard& card : visibleTournamentCards(record)) shown << card.tournamentId;
    EXPECT_EQ(shown, (QList<qint64>{9001, 9003, 9002, 9004}));
    // 32 sent: the two repeats, place 31 and the blank name go.
    EXPECT_EQ(record.honours.size(), 29);
    EXPECT_EQ(record.honours.last().place, 30);
    bool keyedByTitle = false;
    for (const CharacterTournamentHonour& honour : record.honours) {
        EXPECT_GE(honour.place, 1);
        EXPECT_LE(honour.place, 30);
        if (honour.tournamentId == 0) keyedByTitle = honourDedupKey(honour).startsWith("кубок клуба|");
    }
    EXPECT_TRUE(keyedByTitle);
    EXPECT_TRUE(runTask(fetchAnimeTournamentCards(1002)).cards.isEmpty());

    service.setMethodSwitch("getAnimePostTournamentCards", "ok");
    EXPECT_NE(failureOf(fetchAnimeTournamentCards(1001)), "no failure");
    service.setMethodSwitch("getAnimePostTournamentCards", "ok", false);
    service.setMethodSwitch("getAnimePostTournamentCards", "no-status");
    EXPECT_TRUE(failureOf(fetchAnimeTournamentCards(1001)).contains("Не удалось получить турнирную статистику аниме"));
}

TEST_F(TitleTournamentsStandInTest, FavouritesStateAndToggles) {
    // Signed out: the empty state, without a request.
    EXPECT_TRUE(runTask(fetchFavoriteCharactersState(1001, 0)).characterSlots.isEmpty());
    signInDemo();
    const FavoriteCharactersState state = runTask(fetchFavoriteCharactersState(1001, 1));
    ASSERT_EQ(state.characterSlots.size(), 2);
    EXPECT_EQ(state.limit, 4);
    EXPECT_EQ(selectedCharacterIndexes(state, cast()), QSet<int>{0});
    EXPECT_TRUE(state.characterSlots[1].locked);
    EXPECT_EQ(state.characterSlots[1].requiredLevelLabel, "Знаток");
    EXPECT_EQ(runTask(fetchFavoriteCharactersState(9105, 1)).limit, 5);
    // "ok" counts here; an error and no status do not.
    service.setMethodSwitch("getAnimeFavoriteCharactersState", "ok");
    EXPECT_EQ(runTask(fetchFavoriteCharactersState(1001, 1)).characterSlots.size(), 2);
    service.setMethodSwitch("getAnimeFavoriteCharactersState", "ok", false);
    service.setMethodSwitch("getAnimeFavoriteCharactersState", "no-status");
    EXPECT_TRUE(failureOf(fetchFavoriteCharactersState(1001, 1)).contains("Не удалось загрузить избранных персонажей"));
    service.setMethodSwitch("getAnimeFavoriteCharactersState", "no-status", false);

    const FavoriteCharacterToggleResult removed = runTask(ProfileApi::toggleFavoriteCharacter(
        "p-11", "/uploads/fotos/title-1003.png", 0, "mira-1001", "Мира", false, 1001, 1));
    EXPECT_FALSE(removed.favorite);
    EXPECT_TRUE(removed.hasSelection);
    const QString limit = failureOf(ProfileApi::toggleFavoriteCharacter("", "", 0, "", "Мира", true, 9105, 1));
    // The client words the server's "limit_reached"; the page's rule finds "лимит" in it.
    EXPECT_TRUE(limit.toLower().contains(QStringLiteral("лимит"))) << limit.toStdString();
    EXPECT_TRUE(failureOf(ProfileApi::toggleFavoriteCharacter("", "", 0, "", "Мира", true, 9110, 1))
                    .contains("character_not_found_or_ambiguous"));
    service.setMethodSwitch("toggleFavoriteCharacter", "error");
    EXPECT_NE(failureOf(ProfileApi::toggleFavoriteCharacter("", "", 1, "", "Змей", true, 1001, 1)), "no failure");
}

}  // namespace
}  // namespace quorvinel
