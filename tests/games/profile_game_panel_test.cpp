// The profile's game panel: its view rules, the heroine rotation, the loads
// across a user change and the panel's views.

#include "games/ranks/game_panel_palette.h"
#include "games/ranks/profile_game_panel_rules.h"
#include "games/ranks/profile_game_panel_state.h"

#include "core/errors.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_theme_controller.h"
#include "core/motion_policy.h"
#include "core/ui/glow_painters.h"
#include "core/ui/quick_test_window.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "support/run_task.h"
#include "support/stepped_animation_driver.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void drainPanelEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

UserTournamentActivityItem itemWithId(qint64 id, int votedCards = 0) {
    UserTournamentActivityItem item;
    item.tournamentId = id;
    item.title = QStringLiteral("Турнир %1").arg(id);
    for (int k = 0; k < votedCards; ++k) item.votedCards << UserTournamentVotedCard{};
    return item;
}

UserTournamentActivityPage activityPageOf(int from, int count, bool hasMore, qint64 total, qint64 nextOffset = 0) {
    UserTournamentActivityPage page;
    for (int i = 0; i < count; ++i) page.items << itemWithId(from + i, i % 2 ? 0 : 3);
    page.hasMore = hasMore;
    page.total = total;
    page.totalTournaments = total;
    page.nextOffset = nextOffset;
    return page;
}

ProfileGameSummary summaryWithPrizes(int prizes, qint64 multiplier = 1) {
    ProfileGameSummary s;
    s.lastSpinMultiplier = multiplier;
    s.level = 7;
    s.totalSpins = 1500;
    s.prizesWon = 12345;
    s.valuablePrizes = 3;
    s.bonusSpinsBalance = 2;
    s.streakDays = 4;
    s.xpTotal = 2500000;
    s.spinProgress = 30;
    s.spinLevelNeed = 50;
    s.luckBonusPercent = 12.4;
    static const char* rarities[] = {"common", "rare", "epic", "legendary"};
    for (int i = 0; i < prizes; ++i) {
        ProfileGamePrize p;
        p.id = 100 + i;
        p.type = i % 2 ? QStringLiteral("coins") : QStringLiteral("spins");
        p.title = QStringLiteral("Приз %1").arg(i + 1);
        p.rarity = QString::fromLatin1(rarities[i % 4]);
        p.stars = 1 + i % 5;
        p.chancePercent = 2.5 * (i + 1);
        s.recentPrizes << p;
    }
    return s;
}

// The panel across a window in the page's colour, for one viewed user.
QByteArray panelWindowQml(int userId) {
    return QByteArrayLiteral(R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks
Rectangle {
    anchors.fill: parent
    color: AppColors.pageBackground
    ProfileGamePanel { objectName: "panel"; width: parent.width; userId: )") +
           QByteArray::number(userId) + " }\n}";
}

// Shows the window and gives the state of its panel, or null.
ProfileGamePanelState* shownPanelState(test::UiTestWindow& ui) {
    if (!ui.root || !ui.show()) return nullptr;
    QQuickItem* panel = test::findItem(ui.window.contentItem(), QStringLiteral("panel"));
    return panel ? qobject_cast<ProfileGamePanelState*>(panel->property("panelState").value<QObject*>()) : nullptr;
}

TEST(ProfileGamePanelRules, CountsVoteWordsAndLabels) {
    struct Count {
        qint64 n;
        const char* text;
    } counts[] = {{999, "999"},       {1000, "1.0K"},     {1500, "1.5K"},      {9999, "10.0K"},
                  {10000, "10K"},     {12345, "12K"},     {999999, "1000K"},   {1000000, "1.0M"},
                  {2500000, "2.5M"},  {12000000, "12M"},  {12345678, "12M"},   {0, "0"}};
    for (const Count& c : counts) EXPECT_EQ(profileGameCompactCount(c.n), QString::fromLatin1(c.text)) << c.n;

    struct Word {
        qint64 n;
        const char* word;
    } words[] = {{1, "голос"},   {2, "голоса"},   {5, "голосов"}, {11, "голосов"}, {21, "голос"},
                 {104, "голоса"}, {112, "голосов"}, {0, "голосов"}, {-3, "голоса"}};
    for (const Word& w : words) EXPECT_EQ(profileGameVoteWord(w.n), QString::fromUtf8(w.word)) << w.n;

    EXPECT_EQ(profileGameStatusLabel("finished"), "Завершён");
    EXPECT_EQ(profileGameStatusLabel("paused"), "Пауза");
    EXPECT_EQ(profileGameStatusLabel("Finished"), "Finished") << "shown as it came";
    EXPECT_EQ(profileGameStatusLabel("archived"), "archived");

    UserTournamentActivityItem custom;
    custom.mode = QStringLiteral("custom");
    custom.modeLabelRu = QStringLiteral("Лучший опенинг");
    custom.modeLabelEn = QStringLiteral("Best opening");
    EXPECT_EQ(profileGameModeLabel(custom, " EN "), "Best opening");
    EXPECT_EQ(profileGameModeLabel(custom, "de"), "Лучший опенинг");
    custom.modeLabelRu.clear();
    custom.modeLabelEn.clear();
    EXPECT_EQ(profileGameModeLabel(custom, "uk"), "Свій турнір");
    UserTournamentActivityItem worst;
    worst.mode = QStringLiteral("worst");
    EXPECT_EQ(profileGameModeLabel(worst, "en"), "Worst");
    EXPECT_EQ(profileGameModeLabel(UserTournamentActivityItem{}, "ru"), "Лучшее");

    EXPECT_EQ(profileGameResultKind("WIN"), "win");
    EXPECT_EQ(profileGameResultKind("winner"), "win");
    EXPECT_EQ(profileGameResultKind("lose"), "loss");
    EXPECT_EQ(profileGameResultKind("draw"), "pending");
}

TEST(ProfileGamePanelRules, TournamentPagesStripsAndPrizePages) {
    struct Pages {
        int items;
        qint64 total;
        bool hasMore;
        int shown;
        bool showAll;
        int pages;
    } pages[] = {{3, 3, false, 3, false, 2}, {10, 25, false, 10, true, 6}, {11, 11, false, 10, true, 6},
                 {0, 0, false, 0, false, 0}, {2, 2, true, 2, true, 2},     {10, 10, false, 10, false, 5}};
    for (const Pages& p : pages) {
        const ProfileGameTournamentPages got = profileGameTournamentPages(p.items, p.total, 0, p.hasMore);
        EXPECT_EQ(got.shown, p.shown) << p.items;
        EXPECT_EQ(got.showAll, p.showAll) << p.items;
        EXPECT_EQ(got.pages, p.pages) << p.items;
    }

    const ProfileGameVotedStrip seven = profileGameVotedStrip(7);
    EXPECT_EQ(seven.shown, 4);
    EXPECT_EQ(seven.rest, 3);
    EXPECT_EQ(seven.width, 42 + 28 * 3 + 32);
    EXPECT_EQ(profileGameVotedStrip(1).width, 42);
    EXPECT_EQ(profileGameVotedStrip(0).width, 0);

    struct Prizes {
        int count;
        int pages;
    } prizes[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {9, 3}};
    for (const Prizes& p : prizes) EXPECT_EQ(profileGamePrizePages(p.count), p.pages) << p.count;
    EXPECT_EQ(profileGamePrizePageSlice(5, 1), (std::pair<int, int>(4, 5)));
    EXPECT_EQ(profileGamePrizePageSlice(5, 0), (std::pair<int, int>(0, 4)));

    ProfileGameSummary s;
    s.spinProgress = 75;
    s.spinLevelNeed = 50;
    EXPECT_EQ(wheelLevelProgress(s), 1.0);
    s.spinLevelNeed = 0;
    EXPECT_EQ(wheelLevelProgress(s), 0.0);
    s.spinProgress = 10;
    s.spinLevelNeed = 40;
    EXPECT_DOUBLE_EQ(wheelLevelProgress(s), 0.25);
}

TEST(ProfileGamePanelRules, ADragOverTheSheetsListMovesTheSheetBeforeTheList) {
    // Window 1000 high, the sheet between 0.2 and 0.92 of it; up is negative.
    struct Case {
        double fraction, contentY, maxContentY, dy;
        double wantFraction, wantContentY;
    } cases[] = {
        {0.72, 0, 300, -100, 0.82, 0},     // up: the sheet grows first
        {0.72, 0, 300, -400, 0.92, 200},   // to its top, then the list scrolls on
        {0.92, 200, 300, -400, 0.92, 300}, // the list stops at its end
        {0.92, 200, 300, 150, 0.92, 50},   // down: the list goes back first
        {0.92, 200, 300, 500, 0.62, 0},    // to its start, then the sheet shrinks
        {0.30, 0, 0, 200, 0.2, 0},         // no lower than its bottom
        {0.72, 50, 300, 0, 0.72, 50},
        {0.72, 50, 300, std::numeric_limits<double>::quiet_NaN(), 0.72, 50},
    };
    for (const Case& c : cases) {
        const ProfileGameSheetDrag got = profileGameSheetDrag(c.fraction, c.contentY, c.maxContentY, c.dy, 1000, 0.2, 0.92);
        EXPECT_NEAR(got.fraction, c.wantFraction, 1e-9) << c.fraction << " " << c.contentY << " " << c.dy;
        EXPECT_NEAR(got.contentY, c.wantContentY, 1e-9) << c.fraction << " " << c.contentY << " " << c.dy;
    }
    const ProfileGameSheetDrag noWindow = profileGameSheetDrag(0.72, 10, 300, -100, 0, 0.2, 0.92);
    EXPECT_EQ(noWindow.fraction, 0.72);
    EXPECT_EQ(noWindow.contentY, 10);
}

TEST(ProfileGamePanelRules, WheelWidthLadder) {
    struct Rung {
        double width;
        const char* scene;
        double height;
        bool grid;
        bool strip;
        bool column;
        int columns;
        double tile;
    } rungs[] = {
        {std::numeric_limits<double>::quiet_NaN(), "narrow", 296, true, true, false, 2, 88},
        {0, "narrow", 296, true, true, false, 2, 88},
        {360, "narrow", 316.8, true, true, false, 2, 88},
        {600, "narrow", 336, true, true, false, 2, 88},
        {900, "medium", 340, true, true, false, 3, 88},
        {1100, "wide", 330, true, true, false, 3, 100},
        {1300, "desktop", 351, true, false, false, 3, 100},
        {1400, "desktop", 378, false, false, true, 3, 100},
        {2000, "desktop", 380, false, false, true, 3, 100},
    };
    for (const Rung& r : rungs) {
        const ProfileGameWheelLayout l = profileGameWheelLayout(r.width);
        EXPECT_EQ(l.scene, QString::fromLatin1(r.scene)) << r.width;
        EXPECT_NEAR(l.sceneHeight, r.height, 0.01) << r.width;
        EXPECT_EQ(l.statGrid, r.grid) << r.width;
        EXPECT_EQ(l.recentStrip, r.strip) << r.width;
        EXPECT_EQ(l.statsColumn, r.column) << r.width;
        EXPECT_EQ(l.gridColumns, r.columns) << r.width;
        EXPECT_EQ(l.tileHeight, r.tile) << r.width;
    }
    EXPECT_EQ(profileGameWheelLayout(1100).sideWidth, 242);
    const ProfileGameWheelLayout desktop = profileGameWheelLayout(1400);
    EXPECT_DOUBLE_EQ(desktop.cardWidth, 203);
    EXPECT_DOUBLE_EQ(desktop.statsWidth, 238);
    EXPECT_DOUBLE_EQ(desktop.recentWidth, 308);

    const QList<ProfileGameStatTile> tiles = profileGameStatTiles(summaryWithPrizes(0), true);
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_EQ(tiles[0].id, "totalSpins");
    EXPECT_EQ(tiles[0].value, "1.5K");
    EXPECT_EQ(tiles[5].value, "2.5M");
    EXPECT_EQ(profileGameStatTiles(summaryWithPrizes(0), false)[4].color, QColor("#3D769D"));
}

class ProfileGamePanelTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileGameSummaryCache::resetForTesting(); }
    void TearDown() override { ProfileGameSummaryCache::resetForTesting(); }
    test::FakeClock clock;
};

TEST_F(ProfileGamePanelTest, HeroineTurnsEvery8sOnlyOnTheWheelTabWithTickersOn) {
    ProfileGamePanelState panel(3, [](qint64, bool) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0, 5)); });
    panel.setActivityLoader([](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue({}); });
    panel.onStart();
    drainPanelEvents();
    EXPECT_EQ(panel.heroineIndex(), 2) << "the x5 heroine";
    EXPECT_FALSE(panel.rotating()) << "tickers start off";
    panel.setTickerEnabled(true);
    EXPECT_TRUE(panel.rotating());
    clock.advance(7999ms);
    EXPECT_EQ(panel.heroineIndex(), 2);
    clock.advance(1ms);
    EXPECT_EQ(panel.heroineIndex(), 3);
    clock.advance(8s);
    EXPECT_EQ(panel.heroineIndex(), 0) << "round the four";

    panel.selectTab(1);
    EXPECT_FALSE(panel.rotating());
    EXPECT_FALSE(panel.glowRunning()) << "the loop stops on the tournaments tab";
    clock.advance(24s);
    EXPECT_EQ(panel.heroineIndex(), 0);
    panel.selectTab(0);
    EXPECT_TRUE(panel.rotating());
    clock.advance(8s);
    EXPECT_EQ(panel.heroineIndex(), 1);

    panel.setTickerEnabled(false);
    EXPECT_FALSE(panel.rotating());
    clock.advance(16s);
    EXPECT_EQ(panel.heroineIndex(), 1);

    // The same multiplier again leaves the index alone; a new one picks its heroine.
    test::runTask(panel.loadGameSummary(true));
    EXPECT_EQ(panel.heroineIndex(), 1);
    panel.setTickerEnabled(true);
    panel.dispose();
    EXPECT_FALSE(panel.rotating());
}

// The page scrolled past the heroine: her glow loop and her turns stand
// still until she is back in view, and come back only where they may run.
TEST_F(ProfileGamePanelTest, TheHeroineOutOfViewStopsHerGlowAndHerTurns) {
    ProfileGamePanelState panel(3, [](qint64, bool) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0, 5)); });
    panel.setActivityLoader([](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue({}); });
    panel.onStart();
    drainPanelEvents();
    panel.setTickerEnabled(true);
    ASSERT_TRUE(panel.glowRunning());
    ASSERT_TRUE(panel.rotating());

    panel.setHeroineInView(false);
    EXPECT_FALSE(panel.glowRunning());
    EXPECT_FALSE(panel.rotating());
    const int heroine = panel.heroineIndex();
    clock.advance(24s);
    EXPECT_EQ(panel.heroineIndex(), heroine) << "no turn while nobody sees her";

    panel.setHeroineInView(true);
    EXPECT_TRUE(panel.glowRunning());
    EXPECT_TRUE(panel.rotating());
    clock.advance(8s);
    EXPECT_EQ(panel.heroineIndex(), (heroine + 1) % 4);

    // Back in view on the tournaments tab or with tickers off: still nothing.
    for (const bool tournaments : {true, false}) {
        SCOPED_TRACE(tournaments ? "tournaments tab" : "tickers off");
        panel.setHeroineInView(false);
        if (tournaments) {
            panel.selectTab(1);
        } else {
            panel.setTickerEnabled(false);
        }
        panel.setHeroineInView(true);
        EXPECT_FALSE(panel.glowRunning());
        EXPECT_FALSE(panel.rotating());
        if (tournaments) {
            panel.selectTab(0);
        } else {
            panel.setTickerEnabled(true);
        }
        EXPECT_TRUE(panel.glowRunning());
        EXPECT_TRUE(panel.rotating());
    }
    panel.dispose();
}

TEST_F(ProfileGamePanelTest, AUserChangeDropsTheLateFirstPageAndRaisesBothGenerations) {
    ProfileGamePanelState panel(1, [](qint64 user, bool) {
        return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(int(user)));
    });
    QList<Completer<UserTournamentActivityPage>> replies;
    QList<qint64> users;
    panel.setActivityLoader([&](qint64 user, qint64, qint64) {
        users << user;
        replies << Completer<UserTournamentActivityPage>();
        return replies.last().task();
    });
    panel.onStart();
    drainPanelEvents();
    panel.selectTab(1);
    ASSERT_EQ(users, QList<qint64>{1});
    const quint64 summaryGen = panel.summaryGeneration();
    const quint64 activityGen = panel.activityGeneration();
    panel.setUserId(2);
    EXPECT_GT(panel.summaryGeneration(), summaryGen);
    EXPECT_GT(panel.activityGeneration(), activityGen);
    ASSERT_EQ(users, (QList<qint64>{1, 2})) << "the tournaments tab reloads for the new user";
    replies[0].complete(activityPageOf(1, 4, false, 4));
    drainPanelEvents();
    EXPECT_TRUE(panel.activityItems().isEmpty()) << "the old user's page is dropped";
    EXPECT_TRUE(panel.activityLoading());
    replies[1].complete(activityPageOf(50, 1, false, 1));
    ASSERT_TRUE(test::spinUntil([&] { return panel.activityLoaded(); }));
    ASSERT_EQ(panel.activityItems().size(), 1);
    EXPECT_EQ(panel.activityItems()[0].tournamentId, 50);
    EXPECT_EQ(panel.summary()->recentPrizes.size(), 2);

    // Loaded once: the tab does not load again; the refresh does.
    panel.selectTab(0);
    panel.selectTab(1);
    EXPECT_EQ(users.size(), 2);
    panel.refresh();
    EXPECT_EQ(users.size(), 3);
}

TEST_F(ProfileGamePanelTest, AForcedRefreshJoinsTheCachesRequestAndTheWheelRoundTripReloads) {
    int fetches = 0;
    Completer<ProfileGameSummary> reply;
    ProfileGameSummaryCache::setFetchForTesting([&](qint64) {
        ++fetches;
        return reply.task();
    });
    ProfileGamePanelState panel(9, {});
    panel.onStart();
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(panel.summaryLoading());
    launch([&]() -> Task<void> { co_await panel.loadGameSummary(true); });
    EXPECT_EQ(fetches, 1) << "the forced load joins the pending request";
    reply.complete(summaryWithPrizes(5));
    ASSERT_TRUE(test::spinUntil([&] { return !panel.summaryLoading(); }));
    EXPECT_EQ(panel.summary()->recentPrizes.size(), 5);

    Completer<void> wheelClosed;
    panel.setWheelOpener([&] { return wheelClosed.task(); });
    panel.setIsOwnProfile(true);
    panel.setSignedInForTesting(true);
    ASSERT_TRUE(panel.canOpenWheel());
    ProfileGameSummaryCache::setFetchForTesting([&](qint64) {
        ++fetches;
        return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(1));
    });
    panel.openWheel();
    EXPECT_EQ(fetches, 1);
    wheelClosed.complete();
    ASSERT_TRUE(test::spinUntil([&] { return panel.summary()->recentPrizes.size() == 1; }));
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(ProfileGameSummaryCache::isFresh(9));

    panel.setIsOwnProfile(false);
    EXPECT_FALSE(panel.canOpenWheel()) << "another user's wheel does not open";
}

TEST_F(ProfileGamePanelTest, TheHistoryStartsFromTheShownItemsAndAClosedViewDropsItsResult) {
    ProfileGamePanelState panel(4, [](qint64, bool) { return Task<ProfileGameSummary>::fromValue({}); });
    int requests = 0;
    Completer<UserTournamentActivityPage> rest;
    UserTournamentActivityPage first = activityPageOf(1, 6, false, 6, 6);
    panel.setActivityLoader([&](qint64, qint64 offset, qint64 limit) {
        if (offset == 0) return Task<UserTournamentActivityPage>::fromValue(first);
        ++requests;
        EXPECT_EQ(offset, 11);
        EXPECT_EQ(limit, 20);
        return rest.task();
    });
    test::runTask(panel.loadTournamentActivity());
    const ProfileTournamentActivityPage six = test::runTask(panel.loadAllTournamentActivity());
    EXPECT_EQ(requests, 0) << "6 items without more: no request";
    EXPECT_EQ(six.items.size(), 6);
    EXPECT_EQ(six.total, 6);

    first = activityPageOf(1, 11, true, 25, 11);
    test::runTask(panel.loadTournamentActivity());
    ProfileTournamentHistory* history = panel.startAllTournamentActivity();
    EXPECT_TRUE(history->pending());
    EXPECT_EQ(history->items().size(), 10) << "the first 10 shown until the history arrives";
    EXPECT_EQ(history->total(), 25);
    EXPECT_EQ(requests, 1);
    delete history;
    rest.completeError(MessageException(QStringLiteral("сбой")));
    drainPanelEvents();
    EXPECT_EQ(panel.activityItems().size(), 11) << "the panel keeps its items";
}

TEST_F(ProfileGamePanelTest, ThePanelShowsTheWheelTabAndTheTournamentsTab) {
    test::useSoftwareRendering();
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(5, 2)); });
    test::UiTestWindow ui(QSize(1300, 1100), panelWindowQml(1));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    QQuickItem* panelItem = find("panel");
    ASSERT_TRUE(panelItem);
    auto* state = qobject_cast<ProfileGamePanelState*>(panelItem->property("panelState").value<QObject*>());
    ASSERT_TRUE(state);
    state->setActivityLoader([](qint64, qint64, qint64) {
        UserTournamentActivityPage page = activityPageOf(1, 3, false, 3, 3);
        page.items[0].mode = QStringLiteral("worst");
        page.items[0].votedCards = QList<UserTournamentVotedCard>(7);
        page.totalVotes = 1500;
        page.totalCards = 9;
        return Task<UserTournamentActivityPage>::fromValue(page);
    });
    ASSERT_TRUE(test::spinUntil([&] { return !state->summaryLoading(); }));
    for (const char* key : {"profile-game-tab-rail", "profile-game-tab-wheel", "profile-game-tab-tournaments",
                            "profile-game-feature-scene", "profile-game-level", "profile-game-luck",
                            "profile-game-heroine-image", "profile-game-open-wheel", "profile-game-stats",
                            "profile-game-desktop-recent", "profile-game-recent-page-dot-1",
                            "profile-game-stat-totalSpins"}) {
        EXPECT_TRUE(find(key)) << key;
    }
    // The current page's dot glows; the others do not.
    const auto dotGlow = [&](const char* dot) {
        return test::findItem(find(dot), QStringLiteral("profile-game-recent-page-dot-glow"));
    };
    ASSERT_TRUE(dotGlow("profile-game-recent-page-dot-0") && dotGlow("profile-game-recent-page-dot-1"));
    EXPECT_TRUE(dotGlow("profile-game-recent-page-dot-0")->isVisible());
    EXPECT_FALSE(dotGlow("profile-game-recent-page-dot-1")->isVisible());
    EXPECT_FALSE(find("profile-game-recent-list")->isVisible()) << "no strip from 1200";
    EXPECT_FALSE(find("profile-game-wide-stats")->isVisible()) << "no statistics column below 1360";
    EXPECT_EQ(find("profile-game-recent-page-chip")->findChild<QQuickItem*>()->property("text").toString(), "1/2");
    EXPECT_EQ(find("profile-game-luck-text")->property("text").toString(), "+12% удачи");
    EXPECT_FALSE(state->canOpenWheel());
    EXPECT_NEAR(find("profile-game-open-wheel")->opacity(), 0.62, 0.001);
    const std::function<QQuickItem*(QQuickItem*)> shownHeroineIn = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == u"profile-game-heroine-image" && item->isVisible()) return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = shownHeroineIn(child)) return found;
        }
        return nullptr;
    };
    const auto shownHeroine = [&] { return shownHeroineIn(ui.window.contentItem()); };
    ASSERT_TRUE(test::spinUntil([&] {
        return shownHeroine() && shownHeroine()->property("ready").toBool() && shownHeroine()->opacity() > 0.99;
    })) << "the picture fades in";
    EXPECT_EQ(shownHeroine()->property("source").toString(), "assets/daily_carousel/heroines/mira_x2.webp");
    // Behind her the wheel tab's glow, in her colour, with faint dots, on the panel's glow phase.
    QQuickItem* art = shownHeroine();
    while (art && art->objectName() != u"profile-game-heroine") art = art->parentItem();
    ASSERT_TRUE(art);
    auto* glow = art->findChild<WheelTabGlowPainter*>(QStringLiteral("profile-game-heroine-glow"));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->glowColor(), art->property("tint").value<QColor>());
    const double dots = glow->dotColor().alphaF();
    EXPECT_TRUE(std::abs(dots - 0.74) < 0.01 || std::abs(dots - 0.38) < 0.01) << dots;
    EXPECT_EQ(glow->phase(), state->glowPhase());
    // Behind the panel's content lies the still glow-and-orbit decoration.
    auto* decoration = qobject_cast<GlowCardOrbitPainter*>(find("profile-game-panel-decoration"));
    ASSERT_TRUE(decoration);
    EXPECT_EQ(decoration->phase(), 0.14);
    // The scene's ground runs from corner to corner: along its top edge it changes.
    ASSERT_FALSE(AppThemeController::instance().isDark());
    QQuickItem* sceneItem = find("profile-game-feature-scene");
    const QImage shot = ui.window.grabWindow();
    const QPoint topLeft = sceneItem->mapToScene(QPointF(40, 3)).toPoint();
    const QPoint topRight = sceneItem->mapToScene(QPointF(sceneItem->width() - 40, 3)).toPoint();
    EXPECT_GT(std::abs(qRed(shot.pixel(topLeft)) - qRed(shot.pixel(topRight))), 3);
    // So do the level card's and the recent-prizes panel's.
    for (const char* name : {"profile-game-level", "profile-game-desktop-recent"}) {
        QQuickItem* box = find(name);
        ASSERT_TRUE(box) << name;
        const QPoint left = box->mapToScene(QPointF(26, 3)).toPoint();
        const QPoint right = box->mapToScene(QPointF(box->width() - 26, 3)).toPoint();
        EXPECT_GT(std::abs(qRed(shot.pixel(left)) - qRed(shot.pixel(right))), 2) << name;
    }
    // The stat grid's tiles lie on the palette's card shadow (the light theme's one shadow).
    QQuickItem* gridTile = test::findShownItem(ui.window.contentItem(), QStringLiteral("profile-game-stat-totalSpins"));
    ASSERT_TRUE(gridTile);
    EXPECT_EQ(gridTile->property("form").toString(), "grid");
    QQuickItem* cardShadow = test::findItem(gridTile, QStringLiteral("profile-game-card-shadow"));
    ASSERT_TRUE(cardShadow);
    EXPECT_TRUE(cardShadow->isVisible());
    EXPECT_EQ(cardShadow->property("blurRadius").toDouble(), 12);
    EXPECT_EQ(cardShadow->property("offsetY").toDouble(), 5);
    EXPECT_NEAR(cardShadow->property("shadowOpacity").toDouble(), 0.09, 0.005);
    test::saveViewShot(ui.window, QStringLiteral("profile-game-panel"));

    state->selectTab(1);
    ASSERT_TRUE(test::spinUntil([&] { return state->activityLoaded() && find("profile-game-tournament-card-1"); }));
    for (const char* key : {"profile-game-tournament-total-tournaments", "profile-game-tournament-total-cards",
                            "profile-game-tournament-carousel", "profile-game-tournament-page-1",
                            "profile-game-tournament-indicator", "profile-game-tournament-page-dot-1",
                            "profile-game-tournament-votes-1"}) {
        EXPECT_TRUE(find(key)) << key;
    }
    EXPECT_FALSE(find("profile-game-tournament-votes-2")->isVisible()) << "no voted cards, no box";
    EXPECT_FALSE(find("profile-game-tournament-previous")->isEnabled());
    EXPECT_TRUE(find("profile-game-tournament-next")->isEnabled());
    EXPECT_FALSE(find("profile-game-show-all-tournaments")->isVisible()) << "3 items: no show-all page";
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-tournament-card-1")->isVisible(); }));
    for (const auto& [dot, glows] : {std::pair{"profile-game-tournament-page-dot-0", true},
                                     std::pair{"profile-game-tournament-page-dot-1", false}}) {
        QQuickItem* glow = test::findItem(find(dot), QStringLiteral("profile-game-tournament-page-dot-glow"));
        ASSERT_TRUE(glow) << dot;
        EXPECT_EQ(glow->isVisible(), glows) << dot;
    }
    test::spinUntil([&] { return find("profile-game-tab-content")->childItems().value(0)->opacity() == 0; });
    test::saveViewShot(ui.window, QStringLiteral("profile-game-tournaments"));

    // The first card's voted cards: a sheet that Escape closes, and that a
    // drag of its handle below 42 % of the window closes too.
    QQuickItem* tab = find("profile-game-tournaments");
    const QVariant first = state->qmlActivityItems().value(0);
    ASSERT_TRUE(QMetaObject::invokeMethod(tab, "openVotedCards", Q_ARG(QVariant, first)));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-list") != nullptr; }));
    EXPECT_EQ(find("profile-game-voted-cards-list")->property("count").toInt(), 7);
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-list") == nullptr; }));
    ASSERT_TRUE(QMetaObject::invokeMethod(tab, "openVotedCards", Q_ARG(QVariant, first)));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-handle") != nullptr; }));
    QQuickItem* handle = find("profile-game-voted-cards-handle");
    const std::optional<QPointF> grip = test::settledPoint(ui.window, handle, QPointF(handle->width() / 2, 10));
    ASSERT_TRUE(grip);
    const QPoint start = grip->toPoint();
    QTest::mousePress(&ui.window, Qt::LeftButton, {}, start);
    for (int dy = 40; dy <= 440; dy += 40) QTest::mouseMove(&ui.window, start + QPoint(0, dy));
    QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, start + QPoint(0, 440));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-list") == nullptr; })) << "dragged below 42 %";

    // The list drags the sheet too: up it grows, down it shrinks and closes.
    ASSERT_TRUE(QMetaObject::invokeMethod(tab, "openVotedCards", Q_ARG(QVariant, first)));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-list") != nullptr; }));
    QObject* votedSheet = tab->findChild<QObject*>(QStringLiteral("profile-game-voted-cards-sheet"));
    ASSERT_TRUE(votedSheet);
    const double before = votedSheet->property("height").toDouble();
    QQuickItem* votedList = find("profile-game-voted-cards-list");
    const std::optional<QPointF> onList = test::settledPoint(ui.window, votedList, QPointF(votedList->width() / 2, 120));
    ASSERT_TRUE(onList);
    const QPoint from = onList->toPoint();
    QTest::mousePress(&ui.window, Qt::LeftButton, {}, from);
    for (int dy = 30; dy <= 150; dy += 30) QTest::mouseMove(&ui.window, from - QPoint(0, dy));
    QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, from - QPoint(0, 150));
    EXPECT_NEAR(votedSheet->property("height").toDouble(), before + 150, 1) << "the sheet follows the finger from the press";
    EXPECT_TRUE(find("profile-game-voted-cards-list"));
    const QPoint again = test::settledPoint(ui.window, votedList, QPointF(votedList->width() / 2, 40))->toPoint();
    QTest::mousePress(&ui.window, Qt::LeftButton, {}, again);
    for (int dy = 40; dy <= 640; dy += 40) QTest::mouseMove(&ui.window, again + QPoint(0, dy));
    QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, again + QPoint(0, 640));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-voted-cards-list") == nullptr; })) << "dragged down on the list";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}


// The button opens the wheel exactly on the own profile of a signed-in
// user, and follows a sign-in or sign-out while it is shown.
TEST_F(ProfileGamePanelTest, TheOpenWheelButtonFollowsTheProfileAndTheSession) {
    test::useSoftwareRendering();
    test::TempAppData appData;
    const auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0)); });
    test::UiTestWindow ui(QSize(900, 1100), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks
Rectangle {
    anchors.fill: parent
    color: AppColors.pageBackground
    property bool own: false
    ProfileGamePanel { objectName: "panel"; width: parent.width; userId: 1; isOwnProfile: parent.own }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    auto* state = qobject_cast<ProfileGamePanelState*>(find("panel")->property("panelState").value<QObject*>());
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->summaryLoading(); }));
    const auto signIn = [] {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        return runTask(UserSession::instance().save(account));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool opens;
    } steps[] = {
        {"another user's profile, signed in", [&] { ASSERT_TRUE(signIn()); }, false},
        {"the own profile, signed in", [&] { ui.root->setProperty("own", true); }, true},
        {"signed out while shown", [] { UserSession::instance().clearCurrent(); }, false},
        {"signed in again while shown", [&] { ASSERT_TRUE(signIn()); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(state->canOpenWheel(), step.opens) << step.what;
        // Every layout places a button; the shown one is checked.
        QQuickItem* visibleButton = test::findShownItem(ui.window.contentItem(), QStringLiteral("profile-game-open-wheel"));
        ASSERT_TRUE(visibleButton) << step.what;
        EXPECT_EQ(visibleButton->property("label").toString(),
                  step.opens ? QStringLiteral("Открыть карусель") : QStringLiteral("Карусель пользователя"))
            << step.what;
        EXPECT_NEAR(visibleButton->opacity(), step.opens ? 1.0 : 0.62, 0.001) << step.what;
        QQuickItem* action = test::findItem(visibleButton, QStringLiteral("profile-game-open-wheel-action"));
        ASSERT_TRUE(action) << step.what;
        EXPECT_EQ(action->property("enabled").toBool(), step.opens) << step.what;
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    resetServicesForTesting();
}

TEST_F(ProfileGamePanelTest, PrizePagesJumpWhenTheDesktopAsksForReducedMotionButTheHeroineStillTurns) {
    test::useSoftwareRendering();
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(5, 2)); });
    struct Case {
        bool desktopAnimations;
        int pageRightAfterTheTap;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        MotionPolicy::instance().setDesktopAnimationsForTesting(c.desktopAnimations);
        test::UiTestWindow ui(QSize(1300, 1100), panelWindowQml(1));
        ProfileGamePanelState* state = shownPanelState(ui);
        ASSERT_TRUE(state);
        const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
        state->setActivityLoader([](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue({}); });
        ASSERT_TRUE(test::spinUntil([&] { return !state->summaryLoading() && find("profile-game-recent-page-dot-1"); }));
        ASSERT_TRUE(test::spinUntil([&] { return state->tickerEnabled(); }));
        EXPECT_TRUE(state->rotating()) << "reduced motion leaves the heroine rotation to the tickers";
        ASSERT_TRUE(QMetaObject::invokeMethod(find("profile-game-desktop-recent"), "goToPrizePage", Q_ARG(QVariant, 1)));
        EXPECT_EQ(state->prizePageIndex(), c.pageRightAfterTheTap) << c.desktopAnimations;
        EXPECT_TRUE(test::spinUntil([&] { return state->prizePageIndex() == 1; })) << c.desktopAnimations;
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

TEST_F(ProfileGamePanelTest, TheWholeHistoryOpensFromTheLastPageAndKeepsTheFirstItemsOnAFailure) {
    test::useSoftwareRendering();
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0)); });
    test::UiTestWindow ui(QSize(900, 900), panelWindowQml(7));
    ProfileGamePanelState* state = shownPanelState(ui);
    ASSERT_TRUE(state);
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    Completer<UserTournamentActivityPage> rest;
    QList<qint64> offsets;
    state->setActivityLoader([&](qint64, qint64 offset, qint64) {
        offsets << offset;
        if (offset == 0) return Task<UserTournamentActivityPage>::fromValue(activityPageOf(1, 10, true, 25, 10));
        return rest.task();
    });
    state->selectTab(1);
    ASSERT_TRUE(test::spinUntil([&] { return state->activityLoaded() && find("profile-game-tournament-page-dot-5"); }));
    EXPECT_FALSE(find("profile-game-tournament-page-dot-6")) << "five pages of two and the show-all page";
    QQuickItem* tab = find("profile-game-tournaments");
    ASSERT_TRUE(tab);
    ASSERT_TRUE(QMetaObject::invokeMethod(tab, "openAllTournaments"));
    EXPECT_EQ(offsets, (QList<qint64>{0, 10})) << "the collection starts at once";
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-all-tournaments-list") != nullptr; }));
    EXPECT_TRUE(find("profile-game-all-tournaments-loader")->isVisible());
    EXPECT_EQ(find("profile-game-all-tournaments-count")->findChild<QQuickItem*>()->property("text").toString(), "25");
    EXPECT_EQ(find("profile-game-all-tournaments-list")->property("count").toInt(), 10);
    rest.completeError(MessageException(QStringLiteral("сбой")));
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-all-tournaments-error")->isVisible(); }));
    EXPECT_FALSE(find("profile-game-all-tournaments-loader")->isVisible());
    EXPECT_EQ(find("profile-game-all-tournaments-list")->property("count").toInt(), 10) << "what was shown stays";
    EXPECT_EQ(find("profile-game-all-tournaments-count")->findChild<QQuickItem*>()->property("text").toString(), "25");
    test::saveViewShot(ui.window, QStringLiteral("profile-game-all-tournaments"));
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-all-tournaments-list") == nullptr; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A tab switch cross-fades over 260 ms: the content that comes in eases
// out, the one that goes eases in, whichever way the switch goes.
TEST_F(ProfileGamePanelTest, ATabSwitchFadesTheNewContentInEasingOutAndTheOldOutEasingIn) {
    test::useSoftwareRendering();
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0)); });
    // Every animation of the panel moves by the test's steps alone.
    test::SteppedAnimationDriver driver;
    test::UiTestWindow ui(QSize(900, 1000), panelWindowQml(7));
    ProfileGamePanelState* state = shownPanelState(ui);
    ASSERT_TRUE(state);
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    state->setActivityLoader([](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue({}); });
    QQuickItem* content = find("profile-game-tab-content");
    ASSERT_TRUE(content && content->childItems().size() == 2);
    QQuickItem* wheel = content->childItems()[0];
    QQuickItem* tournaments = content->childItems()[1];

    QEasingCurve easeOut(QEasingCurve::BezierSpline), easeIn(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment({0.215, 0.61}, {0.355, 1.0}, {1, 1});
    easeIn.addCubicBezierSegment({0.55, 0.055}, {0.675, 0.19}, {1, 1});
    for (const int tab : {1, 0, 1}) {
        SCOPED_TRACE(tab);
        driver.step(0);
        state->selectTab(tab);
        driver.step(0);
        driver.step(130);
        QQuickItem* coming = tab == 1 ? tournaments : wheel;
        QQuickItem* going = tab == 1 ? wheel : tournaments;
        EXPECT_NEAR(coming->opacity(), easeOut.valueForProgress(0.5), 0.02);
        EXPECT_NEAR(going->opacity(), 1 - easeIn.valueForProgress(0.5), 0.02);
        driver.step(130);
        driver.step(10);
        EXPECT_EQ(coming->opacity(), 1);
        EXPECT_EQ(going->opacity(), 0);
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The panel's frame and the whole history's box carry their shadows in
// both themes; tiles and cards carry the palette's card shadows, which only
// the light theme has; the whole history's narrow sheet rounds only its top;
// the count of further voted cards stays readable over the last thumbnail.
TEST_F(ProfileGamePanelTest, FramesCardsAndTheHistoryBoxHoldTheirLookInBothThemes) {
    test::useSoftwareRendering();
    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(0)); });
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        const ProfileGamePanelPalette& pal = profileGamePanelPaletteFor(dark);
        test::UiTestWindow ui(QSize(900, 1000), panelWindowQml(7));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        const auto find = [&](const char* name) {
            return test::findItem(ui.window.contentItem(), QString::fromUtf8(name));
        };
        auto* state = qobject_cast<ProfileGamePanelState*>(find("panel")->property("panelState").value<QObject*>());
        ASSERT_TRUE(state);

        QQuickItem* frameShadow = find("profile-game-panel-shadow");
        ASSERT_TRUE(frameShadow);
        EXPECT_EQ(frameShadow->property("color").value<QColor>().rgb(), pal.panelShadow.rgb());
        EXPECT_NEAR(frameShadow->property("shadowOpacity").toDouble(), pal.panelShadow.alphaF(), 0.001);
        EXPECT_GT(frameShadow->property("blurRadius").toDouble(), 0);

        // Nothing voted yet: the notice shows the outlined trophy.
        UserTournamentActivityPage page;
        state->setActivityLoader([&](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue(page); });
        state->selectTab(1);
        ASSERT_TRUE(test::spinUntil([&] {
            return state->activityLoaded() && find("profile-game-tournaments-empty") &&
                   find("profile-game-tournaments-empty")->isVisible();
        }));
        QQuickItem* empty = find("profile-game-tournaments-empty");
        QQuickItem* outlined = test::findItem(empty, QStringLiteral("rankTrophyOutlined"));
        ASSERT_TRUE(outlined);
        EXPECT_TRUE(outlined->isVisible());

        // Tournaments with more to come: tiles, cards and the show-all card.
        page = activityPageOf(1, 10, true, 25, 10);
        page.items[0].votedCards = QList<UserTournamentVotedCard>(7);
        state->refresh();
        ASSERT_TRUE(test::spinUntil([&] { return !state->activityLoading() && find("profile-game-tournament-card-1"); }));
        // The "+3" bubble overlaps the fourth thumbnail: its fill hides the picture.
        QQuickItem* more = test::findItem(find("profile-game-tournament-card-1"), QStringLiteral("profile-game-tournament-more"));
        ASSERT_TRUE(more);
        EXPECT_TRUE(more->isVisible());
        EXPECT_EQ(more->property("color").value<QColor>().alphaF(), 1.0);
        for (const char* name : {"profile-game-tournament-total-votes", "profile-game-tournament-card-1",
                                 "profile-game-show-all-tournaments", "profile-game-tournaments-empty"}) {
            SCOPED_TRACE(name);
            QQuickItem* owner = find(name);
            ASSERT_TRUE(owner);
            QList<QQuickItem*> shadows;
            const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
                if (item->objectName() == u"profile-game-card-shadow") shadows << item;
                for (QQuickItem* child : item->childItems()) collect(child);
            };
            collect(owner);
            ASSERT_EQ(shadows.size(), pal.cardShadows.size());
            for (int i = 0; i < shadows.size(); ++i) {
                const ProfileGamePanelShadow& want = pal.cardShadows[i];
                EXPECT_EQ(shadows[i]->property("color").value<QColor>().rgb(), want.color.rgb());
                EXPECT_NEAR(shadows[i]->property("shadowOpacity").toDouble(), want.color.alphaF(), 0.001);
                EXPECT_EQ(shadows[i]->property("offsetY").toDouble(), want.offset.y());
                EXPECT_EQ(shadows[i]->property("blurRadius").toDouble(), want.blur);
                EXPECT_LT(shadows[i]->parentItem()->z(), 0) << "behind the card";
            }
        }

        // The whole history: a dialog from 720 px wide, a sheet below.
        state->setActivityLoader([](qint64, qint64, qint64) { return Task<UserTournamentActivityPage>::fromValue({}); });
        for (const auto& [width, sheet] : {std::pair{900, false}, std::pair{600, true}}) {
            SCOPED_TRACE(width);
            ui.window.resize(width, 1000);
            drainPanelEvents();
            ASSERT_TRUE(QMetaObject::invokeMethod(find("profile-game-tournaments"), "openAllTournaments"));
            ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-all-tournaments-list") != nullptr; }));
            QQuickItem* box = find("profile-game-all-tournaments");
            QQuickItem* boxShadow = find("profile-game-all-tournaments-shadow");
            ASSERT_TRUE(box && boxShadow);
            EXPECT_EQ(boxShadow->property("color").value<QColor>().rgb(), QColor(Qt::black).rgb());
            EXPECT_NEAR(boxShadow->property("shadowOpacity").toDouble(), dark ? 0.34 : 0.15, 0.001);
            EXPECT_EQ(boxShadow->property("offsetY").toDouble(), 18);
            EXPECT_EQ(boxShadow->property("blurRadius").toDouble(), 34);
            const double bottom = box->mapToScene(QPointF(0, box->height())).y();
            if (sheet) {
                EXPECT_GE(bottom, ui.window.height() + box->property("radius").toDouble())
                    << "the rounded bottom lies below the window's edge";
            } else {
                EXPECT_LE(bottom, ui.window.height() - 16);
            }
            QTest::keyClick(&ui.window, Qt::Key_Escape);
            ASSERT_TRUE(test::spinUntil([&] { return find("profile-game-all-tournaments-list") == nullptr; }));
        }
        test::saveViewShot(ui.window, dark ? QStringLiteral("profile-game-shadows-dark")
                                           : QStringLiteral("profile-game-shadows-light"));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

// A new viewed user on a started panel.
class ProfileGamePanelUserChange : public ProfileGamePanelTest {
protected:
    void SetUp() override {
        ProfileGamePanelTest::SetUp();
        // User 7 has a cached summary with 6 prizes; nobody else has one.
        ProfileGameSummaryCache::setFetchForTesting(
            [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryWithPrizes(6)); });
        ASSERT_EQ(test::runTask(ProfileGameSummaryCache::load(7)).recentPrizes.size(), 6);
        ProfileGameSummaryCache::setFetchForTesting({});
    }
    std::unique_ptr<ProfileGamePanelState> startedPanel() {
        auto panel = std::make_unique<ProfileGamePanelState>(1, [this](qint64 user, bool) {
            summaryUsers << user;
            summaryReplies << Completer<ProfileGameSummary>();
            return summaryReplies.last().task();
        });
        panel->setActivityLoader([this](qint64 user, qint64, qint64) {
            activityUsers << user;
            return Task<UserTournamentActivityPage>::fromValue(activityPageOf(int(user) * 10, 3, true, 30));
        });
        panel->onStart();
        drainPanelEvents();
        return panel;
    }
    QList<qint64> summaryUsers;
    QList<Completer<ProfileGameSummary>> summaryReplies;
    QList<qint64> activityUsers;
};

TEST_F(ProfileGamePanelUserChange, TheOldUsersLateAnswerIsDroppedAndTheCacheOrLoadingShows) {
    auto panel = startedPanel();
    ASSERT_EQ(summaryUsers, QList<qint64>{1});
    int prizeResets = 0;
    QObject::connect(panel.get(), &ProfileGamePanelState::prizePagerReset, [&] { ++prizeResets; });

    panel->setUserId(7);
    EXPECT_FALSE(panel->summaryLoading()) << "the cached summary shows at once";
    ASSERT_TRUE(panel->summary());
    EXPECT_EQ(panel->summary()->recentPrizes.size(), 6);
    EXPECT_EQ(prizeResets, 1);
    drainPanelEvents();
    EXPECT_EQ(summaryUsers, (QList<qint64>{1, 7}));

    // User 1's answer comes late: dropped.
    summaryReplies[0].complete(summaryWithPrizes(1));
    drainPanelEvents();
    EXPECT_EQ(panel->summary()->recentPrizes.size(), 6);

    panel->setPrizePageIndex(1);
    panel->setUserId(8);
    EXPECT_FALSE(panel->summary()) << "no cache: the loading state";
    EXPECT_TRUE(panel->summaryLoading());
    EXPECT_EQ(panel->prizePageIndex(), 0);
    summaryReplies[1].complete(summaryWithPrizes(2));
    drainPanelEvents();
    EXPECT_FALSE(panel->summary()) << "user 7's answer is dropped too";
    summaryReplies.last().complete(summaryWithPrizes(3));
    ASSERT_TRUE(test::spinUntil([&] { return !panel->summaryLoading(); }));
    EXPECT_EQ(panel->summary()->recentPrizes.size(), 3);
}

TEST_F(ProfileGamePanelUserChange, TheActivityEmptiesScrollsBackAndReloadsOnlyOnItsTab) {
    auto panel = startedPanel();
    panel->selectTab(1);
    ASSERT_TRUE(test::spinUntil([&] { return panel->activityLoaded(); }));
    panel->setTournamentPageIndex(2);
    int pagerResets = 0;
    QObject::connect(panel.get(), &ProfileGamePanelState::tournamentPagerReset, [&] { ++pagerResets; });

    panel->setUserId(4);
    EXPECT_GE(pagerResets, 1);
    EXPECT_EQ(panel->tournamentPageIndex(), 0);
    drainPanelEvents();
    ASSERT_TRUE(test::spinUntil([&] { return panel->activityLoaded(); }));
    EXPECT_EQ(activityUsers, (QList<qint64>{1, 4}));
    EXPECT_EQ(panel->activityItems().first().tournamentId, 40);

    // Off the tab: emptied, not loaded.
    panel->selectTab(0);
    panel->setUserId(5);
    drainPanelEvents();
    EXPECT_TRUE(panel->activityItems().isEmpty());
    EXPECT_FALSE(panel->activityLoaded());
    const QVariantMap totals = panel->qmlActivityTotals();
    EXPECT_EQ(totals.value("total").toLongLong(), 0);
    EXPECT_EQ(totals.value("totalTournaments").toLongLong(), 0);
    EXPECT_EQ(activityUsers.size(), 2);
}

TEST_F(ProfileGamePanelUserChange, ThePrizeAutoAdvanceRestartsAndTheSameUserDoesNothing) {
    auto panel = startedPanel();
    panel->setTickerEnabled(true);
    const int start = panel->heroineIndex();
    clock.advance(5s);
    panel->setUserId(7);
    const int after = panel->heroineIndex();
    clock.advance(7999ms);
    EXPECT_EQ(panel->heroineIndex(), after) << "the 8 s count started again at the change";
    clock.advance(1ms);
    EXPECT_EQ(panel->heroineIndex(), (after + 1) % 4);
    (void)start;

    int changes = 0;
    QObject::connect(panel.get(), &ProfileGamePanelState::changed, [&] { ++changes; });
    const quint64 generation = panel->summaryGeneration();
    const qsizetype loads = summaryUsers.size();
    panel->setUserId(7);
    drainPanelEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(panel->summaryGeneration(), generation);
    EXPECT_EQ(summaryUsers.size(), loads);
}

}  // namespace
}  // namespace quorvinel
