#include "games/tournaments/screen/tournament_entry_anime.h"

#include "core/errors.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

// The opener with a scripted title lookup, navigator and notices.
class OpenTournamentEntryAnimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TournamentEntryAnimeServices& s = TournamentEntryAnimeServices::instance();
        s.fetchAnime = [this](qint64 id) {
            fetched.append(id);
            lookup = Completer<std::optional<AnimeDetails>>();
            return lookup.task();
        };
        s.pushRoute = [this](TitleRouteArgs args, QQuickItem* navigator) {
            pushed.append(args.anime.id());
            EXPECT_EQ(navigator, &stack);
            return Task<void>::ready();
        };
        s.showNotice = [this](QQuickItem*, QString text) { notices.append(text); };
        s.navigatorOf = [this](QQuickItem*) { return &stack; };
        s.topPageOf = [this](QQuickItem*) { return top; };
    }
    void TearDown() override { TournamentEntryAnimeServices::resetForTesting(); }

    QQuickItem stack;
    QQuickItem page;
    QQuickItem* top = &page;
    std::unique_ptr<QQuickItem> card = std::make_unique<QQuickItem>();
    Completer<std::optional<AnimeDetails>> lookup;
    QList<qint64> fetched;
    QList<qint64> pushed;
    QStringList notices;
};

TEST_F(OpenTournamentEntryAnimeTest, WithoutAPostIdOnlyANotice) {
    (void)openTournamentEntryAnime(card.get(), 0, QStringLiteral("  "));
    (void)openTournamentEntryAnime(card.get(), -1, QStringLiteral(" Ветер "));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Аниме не привязано к карточке."),
                                    QStringLiteral("Для «Ветер» нет привязанной страницы аниме.")}));
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(OpenTournamentEntryAnimeTest, FoundMissingAndFailedLookups) {
    Task<void> open = openTournamentEntryAnime(card.get(), 1001, QStringLiteral("Ветер"));
    ASSERT_EQ(fetched, (QList<qint64>{1001}));
    const AnimeDetails anime = AnimeDetails::fromJson(Json{{"id", 1001}, {"title", "Ветер"}});
    lookup.complete(anime);
    EXPECT_TRUE(open.isReady());
    EXPECT_EQ(pushed, (QList<qint64>{1001}));

    (void)openTournamentEntryAnime(card.get(), 1002, QStringLiteral("Ветер"));
    lookup.complete(std::nullopt);
    (void)openTournamentEntryAnime(card.get(), 1003, QString());
    lookup.complete(std::nullopt);
    (void)openTournamentEntryAnime(card.get(), 1004, QStringLiteral("Ветер"));
    lookup.completeError(std::make_exception_ptr(MessageException(QStringLiteral("offline"))));
    EXPECT_EQ(notices, (QStringList{
                           QStringLiteral("Аниме «Ветер» не найдено."),
                           QStringLiteral("Аниме не найдено."),
                           QStringLiteral("Не удалось открыть страницу аниме. Проверьте соединение и попробуйте ещё раз."),
                       }));
    EXPECT_EQ(pushed.size(), 1);
}

TEST_F(OpenTournamentEntryAnimeTest, OnlyThePageThatAskedOpensTheTitle) {
    const AnimeDetails anime = AnimeDetails::fromJson(Json{{"id", 1001}, {"title", "Ветер"}});
    // Another page came on top meanwhile.
    (void)openTournamentEntryAnime(card.get(), 1001, QStringLiteral("Ветер"));
    QQuickItem other;
    top = &other;
    lookup.complete(anime);
    // The card left meanwhile.
    top = &page;
    (void)openTournamentEntryAnime(card.get(), 1001, QStringLiteral("Ветер"));
    card.reset();
    lookup.completeError(std::make_exception_ptr(MessageException(QStringLiteral("offline"))));
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

}  // namespace
}  // namespace quorvinel
