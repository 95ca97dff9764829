#include "games/wheel/screen/daily_wheel_banner_state.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "shell/home/home_top_bar_rules.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <deque>

namespace quorvinel {
namespace {

using test::runTask;

class DailyWheelBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        DailyWheelBannerState::setLoaderForTesting([this]() -> Task<DailyWheelState> {
            ++calls;
            replies.emplace_back();
            co_return co_await replies.back().task();
        });
    }
    void TearDown() override {
        DailyWheelBannerState::setLoaderForTesting(std::nullopt);
        resetServicesForTesting();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void storeClosedDay(qint64 userId, qint64 day) {
        const auto store = runTask(PreferencesStore::instance());
        ASSERT_TRUE(runTask(store->setInt(home::dailyWheelHomeDialogClosedKey(userId), day)));
    }
    static DailyWheelState wheel(qint64 day, qint64 remaining, qint64 max) {
        DailyWheelState s;
        s.dayKey = day;
        s.remainingSpins = remaining;
        s.maxSpins = max;
        return s;
    }
    void answer(DailyWheelState state) {
        Completer<DailyWheelState> c = replies.front();
        replies.pop_front();
        c.complete(std::move(state));
    }
    void fail() {
        Completer<DailyWheelState> c = replies.front();
        replies.pop_front();
        c.completeError(std::make_exception_ptr(MessageException(QStringLiteral("Нет сети"))));
    }

    test::TempAppData appData;
    test::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(23, 30))};
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::deque<Completer<DailyWheelState>> replies;
    int calls = 0;
};

TEST_F(DailyWheelBannerTest, WasClosedTodayComparesTheStoredDayOfTheAccount) {
    storeClosedDay(0, 20260305);
    struct Case {
        qint64 day;
        bool closed;
    } cases[] = {{20260305, true}, {20260304, false}, {0, false}, {-20260305, false}};
    for (const Case& c : cases) EXPECT_EQ(runTask(DailyWheelBannerState::wasClosedToday(c.day)), c.closed) << c.day;
    // Another account's key holds another day.
    signIn(7);
    EXPECT_FALSE(runTask(DailyWheelBannerState::wasClosedToday(20260305)));
    storeClosedDay(7, 20260305);
    EXPECT_TRUE(runTask(DailyWheelBannerState::wasClosedToday(20260305)));
}

TEST_F(DailyWheelBannerTest, GuestGetsTheLocalDayWithoutAskingTheServer) {
    storeClosedDay(0, 20260305);
    DailyWheelBannerState banner;
    banner.start();
    test::spinUntil([&] { return banner.loaded(); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(banner.dayKey(), 2026 * 10000 + 3 * 100 + 5);
    EXPECT_TRUE(banner.closedToday());
    EXPECT_EQ(banner.remainingSpins(), 0);
    ASSERT_TRUE(banner.loopAnimation());
    EXPECT_EQ(banner.loopAnimation()->duration(), 2600);
    EXPECT_EQ(banner.loopAnimation()->loopCount(), -1);
    EXPECT_EQ(banner.loopAnimation()->state(), QAbstractAnimation::Running);
}

TEST_F(DailyWheelBannerTest, SignedInTakesTheServerCountsAndAFailureKeepsThem) {
    signIn(7);
    storeClosedDay(7, 20260301);
    DailyWheelBannerState banner;
    banner.start();
    ASSERT_EQ(calls, 1);
    // Zero spins a day still counts one as the maximum.
    answer(wheel(20260301, 2, 0));
    test::spinUntil([&] { return banner.loaded(); });
    EXPECT_EQ(banner.remainingSpins(), 2);
    EXPECT_EQ(banner.maxSpins(), 1);
    EXPECT_EQ(banner.dayKey(), 20260301);
    EXPECT_TRUE(banner.closedToday());

    banner.refresh();
    answer(wheel(20260304, 3, 5));
    test::spinUntil([&] { return banner.maxSpins() == 5; });
    EXPECT_EQ(banner.remainingSpins(), 3);
    EXPECT_FALSE(banner.closedToday());

    // The failure falls back to the local date of the fake clock.
    banner.refresh();
    fail();
    ASSERT_TRUE(test::spinUntil([&] { return banner.dayKey() == 20260305; }));
    EXPECT_EQ(banner.remainingSpins(), 3);
    EXPECT_EQ(banner.maxSpins(), 5);
    EXPECT_EQ(banner.dayKey(), 20260305);
}

TEST_F(DailyWheelBannerTest, DisposedBannerIgnoresALateReplyAndStopsItsAnimations) {
    signIn(7);
    DailyWheelBannerState banner;
    banner.start();
    banner.pressDown();
    ASSERT_TRUE(banner.pressAnimation());
    EXPECT_EQ(banner.pressAnimation()->duration(), 180);
    banner.pressUp();
    EXPECT_EQ(banner.pressAnimation()->duration(), 420);
    EXPECT_EQ(banner.pressAnimation()->direction(), QAbstractAnimation::Backward);
    banner.dispose();
    EXPECT_FALSE(banner.loopAnimation());
    EXPECT_FALSE(banner.pressAnimation());
    answer(wheel(20260305, 4, 5));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(banner.loaded());
    EXPECT_EQ(banner.remainingSpins(), 0);
}

TEST_F(DailyWheelBannerTest, ClosingForTodayStoresTheDayAndKeepsTheBubbleAwayUntilAnotherDay) {
    signIn(7);
    DailyWheelBannerState banner;
    banner.start();
    EXPECT_TRUE(banner.showBubble()) << "a signed-in user's bubble shows while the summary loads";
    EXPECT_EQ(banner.heroineLine(), QStringLiteral("Секунду... проверяю твои прокрутки."));
    answer(wheel(20260304, 2, 3));
    ASSERT_TRUE(test::spinUntil([&] { return banner.loaded(); }));
    EXPECT_EQ(banner.badgeText(), QStringLiteral("2"));
    ASSERT_TRUE(banner.showBubble());

    runTask(banner.closeBubbleForToday());
    EXPECT_TRUE(banner.closedToday());
    EXPECT_FALSE(banner.showBubble());
    EXPECT_TRUE(banner.active()) << "ring and badge stay";
    const auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getInt(home::dailyWheelHomeDialogClosedKey(7)), 20260304) << "the server's day, not the local one";

    banner.refresh();
    answer(wheel(20260304, 1, 3));
    ASSERT_TRUE(test::spinUntil([&] { return banner.remainingSpins() == 1; }));
    EXPECT_FALSE(banner.showBubble()) << "the same day stays closed";
    banner.refresh();
    answer(wheel(20260305, 3, 3));
    ASSERT_TRUE(test::spinUntil([&] { return banner.dayKey() == 20260305; }));
    EXPECT_TRUE(banner.showBubble()) << "the next day key brings it back";
}

TEST_F(DailyWheelBannerTest, GuestClosesOnTheLocalDateAndSigningInOrOutLoadsAgain) {
    DailyWheelBannerState banner;
    banner.setGuest(true);
    banner.start();
    ASSERT_TRUE(test::spinUntil([&] { return banner.loaded(); }));
    EXPECT_EQ(banner.badgeText(), QStringLiteral("?"));
    EXPECT_EQ(banner.tooltipText(), QStringLiteral("Войти и открыть бонус"));
    runTask(banner.closeBubbleForToday());
    const auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getInt(home::dailyWheelHomeDialogClosedKey(0)), 20260305);
    EXPECT_FALSE(banner.showBubble());

    signIn(7);
    EXPECT_EQ(calls, 0);
    banner.setGuest(false);
    ASSERT_EQ(calls, 1) << "signing in loads the summary again";
    answer(wheel(20260305, 0, 3));
    ASSERT_TRUE(test::spinUntil([&] { return banner.maxSpins() == 3; }));
    EXPECT_FALSE(banner.active()) << "no spins left: no ring";
    EXPECT_EQ(banner.badgeText(), QString());
    EXPECT_EQ(banner.tooltipText(), QStringLiteral("Ежедневная карусель"));
    EXPECT_FALSE(banner.closedToday()) << "the account has not closed it today";

    runTask(UserSession::instance().logout());
    banner.setGuest(true);
    ASSERT_TRUE(test::spinUntil([&] { return banner.closedToday(); })) << "signing out takes the guest's closed day";
    EXPECT_EQ(calls, 1) << "a guest's values do not come from the server";
    EXPECT_EQ(banner.remainingSpins(), 0);
    EXPECT_FALSE(banner.showBubble());
}

TEST_F(DailyWheelBannerTest, EntranceIsPlayedFromZeroAndResetWhenHidden) {
    DailyWheelBannerState banner;
    banner.start();
    banner.holdAnimationsAt(650, 420);
    EXPECT_DOUBLE_EQ(banner.loopValue(), 0.25);
    EXPECT_DOUBLE_EQ(banner.entranceValue(), 1.0);
    banner.resetEntrance();
    EXPECT_EQ(banner.entranceValue(), 0);
    banner.playEntrance();
    EXPECT_EQ(banner.entranceValue(), 0);
    banner.dispose();
    EXPECT_EQ(banner.entranceValue(), 0);
}

}  // namespace
}  // namespace quorvinel
