#include "games/ranks/profile_game_panel_state.h"
#include "games/ranks/ranks_screen_state.h"

#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

ProfileGameSummary summaryOf(qint64 lastSpinMultiplier, qint64 level, QList<qint64> prizeIds) {
    ProfileGameSummary summary;
    summary.lastSpinMultiplier = lastSpinMultiplier;
    summary.level = level;
    for (qint64 id : prizeIds) {
        ProfileGamePrize prize;
        prize.id = id;
        summary.recentPrizes << prize;
    }
    return summary;
}

void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class RanksStartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileDecorRefresher::setForTesting(
            ProfileDecorRefresher{[] { return true; }, [] { return Task<void>::ready(); }});
        ProfileGameSummaryCache::resetForTesting();
    }
    void TearDown() override {
        ProfileDecorRefresher::setForTesting(std::nullopt);
        ProfileGameSummaryCache::resetForTesting();
    }
    RanksScreenLoads loads() {
        return {[this]() -> Task<void> {
                    log << "month";
                    co_await month.task();
                    log << "month done";
                },
                [this]() -> Task<void> {
                    log << "all";
                    co_await allTime.task();
                },
                [this](int list) { log << QStringLiteral("profiles %1").arg(list); },
                [this](int tab) { log << QStringLiteral("scroll %1").arg(tab); }};
    }

    test::FakeClock clock;
    QStringList log;
    Completer<void> month;
    Completer<void> allTime;
};

TEST_F(RanksStartsTest, RanksLoadMonthThenAllTimeThenScrollRepaintAndListen) {
    RanksScreenState screen(loads());
    screen.onStart();
    EXPECT_EQ(screen.tabCount(), 2);
    EXPECT_EQ(screen.currentTab(), 0);
    EXPECT_TRUE(log.isEmpty()) << "nothing before the first frame";
    screen.afterFirstFrame();
    screen.afterFirstFrame();
    EXPECT_EQ(log, QStringList{"month"});
    month.complete();
    drain();
    EXPECT_EQ(log, (QStringList{"month", "month done", "all"}));
    EXPECT_FALSE(screen.repaintTimerActive());
    allTime.complete();
    drain();
    EXPECT_EQ(log, (QStringList{"month", "month done", "all", "profiles 0", "profiles 1", "scroll 0"}));
    const int builds = screen.buildCount();
    clock.advance(3s);
    EXPECT_EQ(screen.buildCount(), builds + 3);
    screen.setCurrentTab(1);
    EXPECT_EQ(log.last(), QStringLiteral("scroll 1"));
    screen.dispose();
    clock.advance(3s);
    EXPECT_EQ(screen.buildCount(), builds + 3);
}

TEST_F(RanksStartsTest, RanksClosedDuringTheLoadsDoNothingAfterThem) {
    RanksScreenState screen(loads());
    screen.onStart();
    screen.afterFirstFrame();
    month.complete();
    drain();
    screen.dispose();
    allTime.complete();
    drain();
    EXPECT_EQ(log, (QStringList{"month", "month done", "all"}));
    EXPECT_FALSE(screen.repaintTimerActive());
    EXPECT_FALSE(screen.listensToTabs());
}

TEST(ProfileGameArtTest, MultiplierSteps) {
    struct Case {
        qint64 last;
        qint64 level;
        int art;
    } cases[] = {{12, 0, 10}, {10, 0, 10}, {9, 0, 5}, {5, 1, 5}, {4, 0, 2}, {2, 9, 2}, {1, 9, 1},
                 {0, 7, 5}, {-1, 3, 2}, {0, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(profileGameArtMultiplier(summaryOf(c.last, c.level, {})), c.art) << c.last << "/" << c.level;
    }
    EXPECT_EQ(profileGameArtMultiplier(std::nullopt), 1);
}

TEST_F(RanksStartsTest, GamePanelShowsACachedSummaryAtOnceAndLoadsOnlyOtherwise) {
    Completer<ProfileGameSummary> reply;
    ProfileGameSummaryCache::setFetchForTesting([&](qint64 user) {
        return user == 5 ? Task<ProfileGameSummary>::fromValue(summaryOf(5, 0, {1, 2, 3, 4, 5})) : reply.task();
    });
    ASSERT_EQ(test::runTask(ProfileGameSummaryCache::load(5)).level, 0);

    ProfileGamePanelState cached(5);
    cached.onStart();
    EXPECT_FALSE(cached.summaryLoading());
    EXPECT_EQ(cached.heroineMultiplier(), 5);
    EXPECT_EQ(cached.prizePageIndex(), 0);
    EXPECT_EQ(cached.heroineIndex(), 2) << "the x5 heroine";

    ProfileGamePanelState uncached(6);
    uncached.onStart();
    EXPECT_TRUE(uncached.summaryLoading());
    EXPECT_EQ(uncached.heroineMultiplier(), 1);
    reply.complete(summaryOf(10, 0, {9}));
    ASSERT_TRUE(test::spinUntil([&] { return !uncached.summaryLoading(); }));
    EXPECT_EQ(uncached.heroineMultiplier(), 10);
    EXPECT_TRUE(ProfileGameSummaryCache::peek(6).has_value());
}

TEST_F(RanksStartsTest, PrizePageResetsOnANewFirstPrizeOrAPagePastTheEnd) {
    ProfileGamePanelState panel(5, [](qint64, bool) -> Task<ProfileGameSummary> { co_return ProfileGameSummary{}; });
    const ProfileGameSummary nine = summaryOf(1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9});  // 3 pages
    panel.resetPrizePageOnChange(nine, true);
    struct Step {
        int page;
        ProfileGameSummary summary;
        int expected;
    } steps[] = {
        {2, nine, 2},                           // same first prize, page in range
        {3, nine, 0},                           // past the last page
        {1, summaryOf(1, 0, {7}), 0},  // another first prize
        {0, summaryOf(1, 0, {}), 0},   // no prizes
    };
    for (const Step& s : steps) {
        panel.setPrizePageIndex(s.page);
        panel.resetPrizePageOnChange(s.summary);
        EXPECT_EQ(panel.prizePageIndex(), s.expected) << s.page;
    }
}

TEST_F(RanksStartsTest, GamePanelSummaryFailureShowsTheEmptySummaryAndItsText) {
    Completer<ProfileGameSummary> failing;
    ProfileGameSummaryCache::setFetchForTesting([&](qint64) { return failing.task(); });
    ProfileGamePanelState panel(8);
    panel.onStart();
    EXPECT_TRUE(panel.summaryLoading());
    failing.completeError(MessageException(QStringLiteral("Статистика скрыта")));
    ASSERT_TRUE(test::spinUntil([&] { return !panel.summaryLoading(); }));
    ASSERT_TRUE(panel.summary());
    EXPECT_EQ(*panel.summary(), ProfileGameSummary::empty());
    EXPECT_NE(panel.summaryError().value_or(QString()).indexOf("Статистика скрыта"), -1);

    ProfileGameSummaryCache::setFetchForTesting(
        [](qint64) { return Task<ProfileGameSummary>::fromValue(summaryOf(0, 6, {4})); });
    test::runTask(panel.loadGameSummary(true));
    EXPECT_FALSE(panel.summaryError()) << "a new load clears the text";
    EXPECT_EQ(panel.summary()->level, 6);
}

TEST_F(RanksStartsTest, GamePanelActivityFirstPageAndTheWholeHistory) {
    ProfileGamePanelState panel(8, [](qint64, bool) { return Task<ProfileGameSummary>::fromValue({}); });
    QList<std::pair<qint64, qint64>> asked;
    QList<Completer<UserTournamentActivityPage>> replies;
    panel.setActivityLoader([&](qint64 user, qint64 offset, qint64 limit) {
        EXPECT_EQ(user, 8);
        asked << std::pair(offset, limit);
        replies << Completer<UserTournamentActivityPage>();
        return replies.last().task();
    });
    launch([&]() -> Task<void> { co_await panel.loadTournamentActivity(); });
    launch([&]() -> Task<void> { co_await panel.loadTournamentActivity(); });
    ASSERT_EQ(asked.size(), 1) << "refused while one runs";
    EXPECT_EQ(asked[0], (std::pair<qint64, qint64>(0, 10)));
    EXPECT_TRUE(panel.activityLoading());
    UserTournamentActivityPage first;
    first.items << UserTournamentActivityItem::fromJson(Json{{"id", 1}}) << UserTournamentActivityItem::fromJson(Json{{"id", 2}});
    first.nextOffset = 2;
    first.hasMore = true;
    replies[0].complete(first);
    ASSERT_TRUE(test::spinUntil([&] { return panel.activityLoaded(); }));
    EXPECT_FALSE(panel.activityLoading());
    EXPECT_EQ(panel.activityItems().size(), 2);

    Task<ProfileTournamentActivityPage> all = panel.loadAllTournamentActivity();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], (std::pair<qint64, qint64>(2, 20))) << "from the first page's next offset";
    UserTournamentActivityPage rest;
    rest.items << UserTournamentActivityItem::fromJson(Json{{"id", 3}});
    replies[1].complete(rest);
    const ProfileTournamentActivityPage history = test::runTask(all);
    EXPECT_EQ(history.items.size(), 3);
    EXPECT_EQ(panel.activityItems().size(), 2) << "the state is kept";

    launch([&]() -> Task<void> { co_await panel.loadTournamentActivity(); });
    EXPECT_TRUE(panel.activityItems().isEmpty()) << "a reload starts empty";
    replies[2].completeError(MessageException(QStringLiteral("Турниры недоступны")));
    ASSERT_TRUE(test::spinUntil([&] { return !panel.activityLoading(); }));
    EXPECT_NE(panel.activityError().value_or(QString()).indexOf("Турниры недоступны"), -1);
}

}  // namespace
}  // namespace quorvinel
