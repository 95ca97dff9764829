#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "games/wheel/screen/daily_wheel_top_wins_sheet.h"

#include "games/wheel/daily_wheel_sound.h"

#include "core/boot/app_lifecycle.h"
#include "core/channels/method_channel.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/progress/daily_wheel_state_bus.h"
#include "core/ui/quick_test_window.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include "core/motion_policy.h"
#include "core/settings/app_settings.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QAnimationDriver>

#include <deque>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void spinUntilIdle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

DailyWheelPrize wheelPrize(const char* type, qint64 value, const char* title, qint64 spinId = 0) {
    DailyWheelPrize p;
    p.type = QString::fromUtf8(type);
    p.key = p.type + QString::number(value);
    p.value = value;
    p.title = QString::fromUtf8(title);
    p.spinId = spinId;
    return p;
}

DailyWheelWinner winner(qint64 id, qint64 userId) {
    DailyWheelWinner w;
    w.id = id;
    w.userId = userId;
    w.prize = wheelPrize("xp", 10, "+10 XP", id);
    return w;
}

DailyWheelState wheelWith(qint64 remaining, QList<DailyWheelWinner> topWins = {}) {
    DailyWheelState s;
    s.remainingSpins = remaining;
    s.carousel = {wheelPrize("xp", 10, "+10 XP"), wheelPrize("xp", 50, "+50 XP"), wheelPrize("bonus_spins", 1, "+1")};
    s.topWins = std::move(topWins);
    for (int i = 0; i < 10; ++i) {
        DailyWheelSpinRecord r;
        r.prize = wheelPrize("xp", 10, "+10 XP");
        s.history.append(r);
    }
    return s;
}

// Every call waits on a completer the test finishes.
template <class T>
struct Script {
    std::deque<Completer<T>> pending;
    int calls = 0;
    Task<T> next() {
        ++calls;
        pending.emplace_back();
        return pending.back().task();
    }
    Completer<T> take() {
        Completer<T> c = pending.front();
        pending.pop_front();
        return c;
    }
};

struct FakeWheelServer {
    Script<DailyWheelState> loads;
    Script<DailyWheelState> spins;
    Script<DailyWheelHistoryPage> pages;
    Script<QList<DailyWheelWinner>> topWins;
    QList<int> spinCounts;
    QList<std::pair<QString, qint64>> pageAsks;

    DailyWheelScreenBackend backend() {
        return {[this] { return loads.next(); },
                [this](QString filter, qint64 offset) {
                    pageAsks.append({filter, offset});
                    return pages.next();
                },
                [this](int count) {
                    spinCounts.append(count);
                    return spins.next();
                },
                [this](QString) { return topWins.next(); }, nullptr, nullptr};
    }
};

// Animation time moved by the test.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }
    void step(qint64 ms) {
        elapsed_ += ms;
        advance();
    }
    qint64 elapsed() const override { return elapsed_; }

private:
    qint64 elapsed_ = 0;
};

class DailyWheelScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        DailyWheelScreenState::setBackendForTesting(server.backend());
        MethodChannel::setHandler(DailyWheelSound::kChannel, [this](const QString& method, const QVariant& args) -> Task<QVariant> {
            sounds.append({method, driver.elapsed(), args.toMap().value(QStringLiteral("asset")).toString()});
            co_return QVariant();
        });
        DailyWheelSound::resetForTesting();
        AppLifecycle::instance().resetForTesting();
        AppReachability::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        connect();
    }
    void TearDown() override {
        state.reset();
        QObject::disconnect(busConnection);
        MethodChannel::removeHandler(DailyWheelSound::kChannel);
        DailyWheelSound::resetForTesting();
        DailyWheelScreenState::setBackendForTesting(std::nullopt);
    }
    void connect() {
        busConnection = QObject::connect(&DailyWheelStateBus::instance(), &DailyWheelStateBus::stateChanged,
                                         [this](const QVariant&) { ++published; });
    }
    // A page whose first load answered `s`.
    void open(const DailyWheelState& s) {
        state = std::make_unique<DailyWheelScreenState>();
        state->start();
        ASSERT_EQ(server.loads.calls, 1);
        server.loads.take().complete(s);
        ASSERT_TRUE(state->hasWheelState());
    }
    void runScroll() {
        // Animations start on a posted event.
        spinUntilIdle();
        for (int i = 0; i < 300 && state && state->spinning() && !state->resultShown(); ++i) {
            driver.step(16);
            spinUntilIdle();
        }
    }
    // A spin whose result came, half a second into the track's run.
    void spinToMidTrack() {
        state->pressSpin();
        spinUntilIdle();
        DailyWheelState after = wheelWith(1);
        after.win = wheelPrize("xp", 30, "+30 XP");
        server.spins.take().complete(after);
        fakeClock.advance(80ms);
        spinUntilIdle();
        driver.step(500);
        ASSERT_TRUE(state->spinning());
    }
    int countSounds(const QString& method) const {
        return int(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.method == method; }));
    }

    struct Sound { QString method; qint64 at; QString asset; };
    test::FakeClock fakeClock;
    SteppedAnimationDriver driver;
    FakeWheelServer server;
    QList<Sound> sounds;
    int published = 0;
    QMetaObject::Connection busConnection;
    std::unique_ptr<DailyWheelScreenState> state;
};

TEST_F(DailyWheelScreenStateTest, SpinFromPressToPrizeShowsTheServersWin) {
    open(wheelWith(3));
    EXPECT_EQ(published, 1);
    state->setSpinCount(10);  // not offered with 3 left: the largest offered, 2
    state->pressSpin();
    state->pressSpin();  // the same turn: still one paid spin
    EXPECT_TRUE(state->spinning());
    spinUntilIdle();
    ASSERT_EQ(server.spinCounts, QList<int>{2});

    DailyWheelState after = wheelWith(1, {winner(77, 1)});
    const DailyWheelPrize won = wheelPrize("profile_frame", 0, "Рамка не с карусели", 77);
    after.win = won;
    after.wins = {wheelPrize("xp", 20, "+20 XP"), won};
    server.spins.take().complete(after);
    ASSERT_FALSE(state->trackCards().isEmpty());
    EXPECT_EQ(state->trackCards()[state->stopIndex()], won);
    EXPECT_EQ(state->stopIndex(), 29);
    EXPECT_EQ(state->trackOffset(), 0);

    fakeClock.advance(80ms);
    runScroll();
    EXPECT_TRUE(state->resultShown());
    EXPECT_DOUBLE_EQ(state->trackOffset(), 29 * 128.0);
    // Ticks: some, never closer than 50 ms of scroll time.
    QList<qint64> ticks;
    for (const Sound& s : sounds)
        if (s.method == u"playTick") ticks.append(s.at);
    EXPECT_GT(ticks.size(), 5);
    for (qsizetype i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 50);
    EXPECT_FALSE(state->hasReaction());  // the 420 ms pause first
    EXPECT_EQ(countSounds("playAsset"), 0);

    fakeClock.advance(420ms);
    ASSERT_TRUE(state->hasReaction());
    EXPECT_FALSE(state->spinning());
    EXPECT_EQ(state->reactionId(), "reaction-1");
    EXPECT_EQ(state->reactionCount(), 2);
    EXPECT_EQ(state->remainingSpins(), 1);
    EXPECT_EQ(state->spinCount(), 1);
    EXPECT_EQ(state->highlightedWinId(), 77);
    EXPECT_EQ(published, 2);
    spinUntilIdle();
    ASSERT_EQ(countSounds("playAsset"), 1);
    EXPECT_EQ(sounds.back().asset, "assets/sounds/daily_wheel_decor_win.mp3");

    // Closing the result returns to the idle track; the highlight goes 5 s later.
    state->dismissSpinResult();
    EXPECT_TRUE(state->trackCards().isEmpty());
    EXPECT_EQ(state->trackOffset(), 0);
    fakeClock.advance(4999ms);
    EXPECT_EQ(state->highlightedWinId(), 77);
    fakeClock.advance(1ms);
    EXPECT_FALSE(state->highlightedWinId());
}

TEST_F(DailyWheelScreenStateTest, RefusedPressesAndReducedMotion) {
    open(wheelWith(0));
    state->pressSpin();
    EXPECT_FALSE(state->spinning());
    server.loads.calls = 0;
    state->loadWheel();
    state->pressSpin();  // while loading
    EXPECT_EQ(server.spins.calls, 0);
    server.loads.take().complete(wheelWith(1));

    state->setReducedMotion(true);
    state->pressSpin();
    spinUntilIdle();
    DailyWheelState after = wheelWith(0);
    after.win = wheelPrize("xp", 30, "+30 XP");
    server.spins.take().complete(after);
    // No pause, no scroll, no ticks: the result at once.
    EXPECT_TRUE(state->hasReaction());
    EXPECT_DOUBLE_EQ(state->trackOffset(), state->stopIndex() * 128.0);
    EXPECT_EQ(countSounds("playTick"), 0);
    state->loadWheel();  // a reaction is shown: refused
    EXPECT_EQ(server.loads.calls, 1);
}

TEST_F(DailyWheelScreenStateTest, ReducedMotionMidSpinJumpsToTheEnd) {
    open(wheelWith(2));
    ASSERT_NO_FATAL_FAILURE(spinToMidTrack());
    ASSERT_GT(state->trackOffset(), 0);
    state->setReducedMotion(true);
    spinUntilIdle();
    EXPECT_TRUE(state->hasReaction());  // landed without the 420 ms pause
    EXPECT_DOUBLE_EQ(state->trackOffset(), state->stopIndex() * 128.0);
}

TEST_F(DailyWheelScreenStateTest, ReducedMotionIsReadFromThePlatform) {
    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    open(wheelWith(2));
    EXPECT_TRUE(state->reducedMotion()) << "read when the page starts";
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    EXPECT_FALSE(state->reducedMotion());

    // Turned on by the platform mid-spin: the track lands at its stop card, one win sound.
    ASSERT_NO_FATAL_FAILURE(spinToMidTrack());
    const int winSounds = countSounds("playAsset");
    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    spinUntilIdle();
    EXPECT_TRUE(state->reducedMotion());
    EXPECT_TRUE(state->hasReaction());
    EXPECT_DOUBLE_EQ(state->trackOffset(), state->stopIndex() * 128.0);
    fakeClock.advance(1s);
    spinUntilIdle();
    EXPECT_LE(countSounds("playAsset") - winSounds, 1) << "no second win sound";
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

// Built before the platform's answer changed and started after: the start
// reads it again; a change before the start reached nothing.
TEST_F(DailyWheelScreenStateTest, ReducedMotionChangedBeforeTheStartIsReadAtTheStart) {
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    state = std::make_unique<DailyWheelScreenState>();
    EXPECT_FALSE(state->reducedMotion());
    int rebuilds = 0;
    QObject::connect(state.get(), &DailyWheelScreenState::changed, [&] { ++rebuilds; });
    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    EXPECT_FALSE(state->reducedMotion()) << "not listening before its start";
    EXPECT_EQ(rebuilds, 0);
    state->start();
    EXPECT_TRUE(state->reducedMotion());
    ASSERT_EQ(server.loads.calls, 1);
    server.loads.take().complete(wheelWith(2));
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

TEST_F(DailyWheelScreenStateTest, FailedSpinShowsTheErrorAndKeepsTheStateFromBefore) {
    open(wheelWith(2));
    QStringList toasts;
    QObject::connect(state.get(), &DailyWheelScreenState::toastRequested, [&](const QString& t) { toasts.append(t); });
    state->pressSpin();
    spinUntilIdle();
    server.spins.take().completeError(MessageException(QStringLiteral("Не удалось прокрутить барабан")));
    EXPECT_FALSE(state->spinning());
    EXPECT_EQ(state->loadErrorText(), "Не удалось прокрутить барабан");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.front(), "Не удалось прокрутить барабан");
    // No load of its own: the counters stay until the next load.
    spinUntilIdle();
    EXPECT_EQ(server.loads.calls, 1);
    EXPECT_EQ(state->remainingSpins(), 2);
    EXPECT_FALSE(state->loading());
    EXPECT_TRUE(state->canInteract()) << "the spin button is enabled again";
}

TEST_F(DailyWheelScreenStateTest, LeavingAtEachAwaitTouchesNothingButStillPublishes) {
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        server = FakeWheelServer();
        DailyWheelScreenState::setBackendForTesting(server.backend());
        published = 0;
        sounds.clear();
        open(wheelWith(2));
        state->pressSpin();
        spinUntilIdle();
        DailyWheelState after = wheelWith(1);
        after.win = wheelPrize("xp", 30, "+30 XP");
        if (stage == 0) {
            state.reset();
            server.spins.take().complete(after);
        } else {
            server.spins.take().complete(after);
            fakeClock.advance(80ms);
            if (stage == 2) runScroll();
            state.reset();
            fakeClock.advance(1000ms);
            driver.step(5000);
        }
        spinUntilIdle();
        EXPECT_EQ(published, 2);  // the load and the used-up spin
        EXPECT_EQ(countSounds("playAsset"), 0);
    }
}

TEST_F(DailyWheelScreenStateTest, HistoryPagesMergeAndStalePagesAreDropped) {
    open(wheelWith(2));
    EXPECT_EQ(state->historyEntries().size(), 10);
    EXPECT_TRUE(state->historyHasMore());
    state->loadHistoryPage();
    ASSERT_EQ(server.pageAsks.back(), std::make_pair(QStringLiteral("all"), qint64(10)));
    DailyWheelHistoryPage page;
    page.items = {DailyWheelSpinRecord{wheelPrize("xp", 99, "old"), 0, 0}};
    server.pages.take().complete(page);
    EXPECT_EQ(state->historyEntries().size(), 11);
    EXPECT_FALSE(state->historyHasMore());

    state->selectHistorySection(1);
    state->selectHistorySection(0);
    state->selectHistorySection(1);  // XP fetched once
    ASSERT_EQ(server.pages.calls, 2);
    EXPECT_EQ(server.pageAsks.back(), std::make_pair(QStringLiteral("xp"), qint64(0)));
    Completer<DailyWheelHistoryPage> stale = server.pages.take();

    state->loadWheel();  // a full load reseeds and asks XP again
    server.loads.take().complete(wheelWith(2));
    ASSERT_EQ(server.pages.calls, 3);
    DailyWheelHistoryPage oldPage;
    oldPage.items = {DailyWheelSpinRecord{wheelPrize("xp", 1, "stale"), 0, 0}};
    stale.complete(oldPage);
    EXPECT_TRUE(state->historyEntries().isEmpty());
    EXPECT_TRUE(state->historyPageLoading());
    DailyWheelHistoryPage fresh;
    fresh.items = {DailyWheelSpinRecord{wheelPrize("xp", 2, "fresh"), 0, 0}};
    server.pages.take().complete(fresh);
    ASSERT_EQ(state->historyEntries().size(), 1);
    EXPECT_EQ(state->historyEntries().front().prize.title, "fresh");

    state->selectHistorySection(2);
    state->selectDecorFilter(3);
    EXPECT_EQ(server.pageAsks.back(), std::make_pair(QStringLiteral("profile_header"), qint64(0)));
}

TEST_F(DailyWheelScreenStateTest, PollSkipsAndHighlightsOnlyOthersNewWins) {
    open(wheelWith(2, {winner(5, 1), winner(4, 2)}));
    EXPECT_EQ(state->lastSeenWinId(), 5);
    struct Skip { const char* name; std::function<void()> set; std::function<void()> clear; };
    const QList<Skip> skips = {
        {"paused", [] { AppLifecycle::instance().setState(AppLifecycleState::Paused); },
         [] { AppLifecycle::instance().setState(AppLifecycleState::Resumed); }},
        {"offline", [] { AppReachability::instance().publish(AppReachabilityStatus::Offline); },
         [] { AppReachability::instance().publish(AppReachabilityStatus::Online); }},
        {"route", [this] { state->setRouteCurrent(false); }, [this] { state->setRouteCurrent(true); }},
        {"loading", [this] { state->loadWheel(); }, [this] { server.loads.take().complete(wheelWith(2, {winner(5, 1), winner(4, 2)})); }},
    };
    for (const Skip& skip : skips) {
        skip.set();
        fakeClock.advance(12s);
        EXPECT_EQ(server.topWins.calls, 0) << skip.name;
        skip.clear();
    }
    // Same ids: no repaint.
    int changes = 0;
    QObject::connect(state.get(), &DailyWheelScreenState::changed, [&] { ++changes; });
    fakeClock.advance(12s);
    ASSERT_EQ(server.topWins.calls, 1);
    server.topWins.take().complete({winner(5, 1), winner(4, 2)});
    EXPECT_EQ(changes, 0);
    // A new win by someone else is featured, then cleared after 5 s.
    fakeClock.advance(12s);
    server.topWins.take().complete({winner(9, 3), winner(5, 1)});
    EXPECT_EQ(state->highlightedWinId(), 9);
    EXPECT_EQ(state->lastSeenWinId(), 9);
    fakeClock.advance(5s);
    EXPECT_FALSE(state->highlightedWinId());
    // An answer for a state that was replaced meanwhile is dropped.
    fakeClock.advance(12s);
    state->loadWheel();
    server.loads.take().complete(wheelWith(2));
    server.topWins.take().complete({winner(10, 3)});
    EXPECT_TRUE(state->wheelState()->topWins.isEmpty());
}

TEST(DailyWheelScreenHelpers, ErrorTextsCountsAndTickGate) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"Exception: ApiControllerException: Нет связи", "Нет связи"},
                          Case{"ApiControllerException: x", "x"}, Case{"  plain  ", "plain"}}) {
        EXPECT_EQ(wheelErrorText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    DailyWheelState s;
    s.remainingSpins = 3;
    EXPECT_EQ(dailyWheelOfferedCounts(s), (QList<int>{1, 2}));
    EXPECT_EQ(dailyWheelEffectiveCount(s, 10), 2);
    s.remainingSpins = 0;
    EXPECT_EQ(dailyWheelOfferedCounts(s), QList<int>{1});

    DailyWheelTickGate gate;
    gate.reset(128, 0);
    EXPECT_EQ(gate.lastIndex, 0);
    EXPECT_FALSE(gate.shouldTick(0, 10));      // same card
    EXPECT_TRUE(gate.shouldTick(10000, 130));  // card 1
    EXPECT_FALSE(gate.shouldTick(40000, 260));  // card 2 too soon, but remembered
    EXPECT_EQ(gate.lastIndex, 2);
    EXPECT_FALSE(gate.shouldTick(70000, 260));
    EXPECT_TRUE(gate.shouldTick(70000, 390));
    EXPECT_FALSE(gate.shouldTick(200000, std::nan("")));
    gate.reset();
    EXPECT_EQ(gate.lastIndex, -1);
}

// The top-20 sheet: rows at once, one fresh list once slid in, rows kept on
// failure, answers after closing dropped.
TEST_F(DailyWheelScreenStateTest, TopWinsSheetRefreshesOnceAndKeepsRows) {
    QList<DailyWheelWinner> twenty;
    for (int i = 0; i < 20; ++i) twenty.append(winner(100 + i, 10 + i));
    DailyWheelTopWinsSheetState sheet;
    sheet.begin(twenty, [this] { return server.topWins.next(); });
    EXPECT_FALSE(sheet.loading());
    EXPECT_EQ(sheet.winCount(), 20);
    sheet.start(true);
    EXPECT_EQ(server.topWins.calls, 0) << "not while sliding in";
    sheet.entranceCompleted();
    EXPECT_EQ(server.topWins.calls, 1);
    EXPECT_TRUE(sheet.loading());
    sheet.entranceCompleted();
    EXPECT_EQ(server.topWins.calls, 1) << "once";
    server.topWins.take().completeError(MessageException(QStringLiteral("Сервер недоступен")));
    spinUntilIdle();
    EXPECT_FALSE(sheet.loading());
    EXPECT_FALSE(sheet.errorText().isEmpty());
    EXPECT_EQ(sheet.winCount(), 20) << "the rows stay";
    sheet.refresh();
    EXPECT_TRUE(sheet.errorText().isEmpty()) << "a new refresh clears the error";
    server.topWins.take().complete({winner(1, 2), winner(3, 4)});
    spinUntilIdle();
    EXPECT_EQ(sheet.winCount(), 2);
    EXPECT_EQ(sheet.winsForQml().value(0).toMap().value(QStringLiteral("userId")).toLongLong(), 2);
    // Closed while waiting: the late answer changes nothing.
    sheet.refresh();
    sheet.closed();
    server.topWins.take().complete({});
    spinUntilIdle();
    EXPECT_EQ(sheet.winCount(), 2);

    // Opened empty: loading from the start; closed before the slide-in ends: no request.
    DailyWheelTopWinsSheetState empty;
    empty.begin({}, [this] { return server.topWins.next(); });
    EXPECT_TRUE(empty.loading());
    empty.start(true);
    empty.closed();
    empty.entranceCompleted();
    EXPECT_EQ(server.topWins.calls, 3);
}

// A winner's face in the top-20 sheet keeps its moving avatar, frame and
// avatar decoration (its row moves them where decorations may move); a stage
// chip holds still, so it drops them. Decorations switched off show none.
TEST_F(DailyWheelScreenStateTest, TopWinRowsKeepMovingFacesAndStageChipsDropThem) {
    DailyWheelWinner decorated = winner(7, 70);
    decorated.avatar = QStringLiteral("https://x.test/a.gif");
    decorated.profileFrameKey = QStringLiteral("wheel_frame_3");
    decorated.profileAvatarKey = QStringLiteral("wheel_avatar_2");
    decorated.decorActive = true;
    DailyWheelWinner plain = decorated;
    plain.decorActive = false;
    DailyWheelTopWinsSheetState sheet;
    sheet.begin({decorated, plain}, [this] { return server.topWins.next(); });
    const QVariantList rows = sheet.winsForQml();
    ASSERT_EQ(rows.size(), 2);
    const QString gif = QStringLiteral("https://x.test/a.gif");
    const QString frame = QStringLiteral("assets/profile_frames/wheel_frame_3.webp");
    const QString decor = QStringLiteral("assets/profile_avatars/wheel_avatar_2.webp");
    const struct {
        const char* name;
        QVariantMap face;
        QString avatar, framePath, decorPath;
    } cases[] = {
        {"top-win row", rows[0].toMap(), gif, frame, decor},
        {"top-win row, decorations off", rows[1].toMap(), gif, QString(), QString()},
        {"stage chip", dailyWheelWinForQml(decorated, 1, true), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.face.value(QStringLiteral("avatar")).toString(), c.avatar);
        EXPECT_EQ(c.face.value(QStringLiteral("framePath")).toString(), c.framePath);
        EXPECT_EQ(c.face.value(QStringLiteral("decorPath")).toString(), c.decorPath);
    }
}

// The dock's "→": the sheet over the paused stage, then the chosen winner's profile.
TEST_F(DailyWheelScreenStateTest, RecentWinsSheetThenTheWinnersProfile) {
    open(wheelWith(2, {winner(7, 42)}));
    std::optional<Completer<void>> profile;
    QList<qint64> opened;
    const auto saved = DailyWheelScreenHooks::instance().openPublicProfile;
    DailyWheelScreenHooks::instance().openPublicProfile = [&](qint64 userId) {
        opened.append(userId);
        profile.emplace();
        return profile->task();
    };
    int requested = 0;
    QObject::connect(state.get(), &DailyWheelScreenState::recentWinsSheetRequested, [&] { ++requested; });
    state->openRecentWinsSheet();
    spinUntilIdle();
    fakeClock.advance(1ms);
    spinUntilIdle();
    EXPECT_EQ(requested, 1);
    EXPECT_TRUE(state->stagePaused());
    state->openRecentWinsSheet();
    spinUntilIdle();
    EXPECT_EQ(requested, 1) << "one sheet at a time";
    state->recentWinsSheetClosed(42);
    spinUntilIdle();
    fakeClock.advance(1ms);
    spinUntilIdle();
    EXPECT_EQ(opened, QList<qint64>{42});
    EXPECT_TRUE(state->stagePaused()) << "the profile keeps the stage paused";
    profile->complete();
    spinUntilIdle();
    EXPECT_FALSE(state->stagePaused());
    // Closed without a choice: no profile.
    state->openRecentWinsSheet();
    spinUntilIdle();
    fakeClock.advance(1ms);
    spinUntilIdle();
    state->recentWinsSheetClosed(0);
    spinUntilIdle();
    fakeClock.advance(1ms);
    spinUntilIdle();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(state->stagePaused());
    DailyWheelScreenHooks::instance().openPublicProfile = saved;
}

// The page's sheet of the last notable wins: rows at once, a row closes it
// and opens the winner.
TEST_F(DailyWheelScreenStateTest, PageOpensTheTopWinsSheet) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Wheel
DailyWheelScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    QList<DailyWheelWinner> wins;
    for (int i = 0; i < 4; ++i) {
        DailyWheelWinner w = winner(200 + i, 20 + i);
        w.userName = QStringLiteral("Winner %1").arg(i + 1);
        w.createdAt = clock::nowMs() / 1000 - 60 * (i + 1);
        wins.append(w);
    }
    server.loads.take().complete(wheelWith(3, wins));
    spinUntilIdle();
    QList<qint64> opened;
    const auto saved = DailyWheelScreenHooks::instance().openPublicProfile;
    DailyWheelScreenHooks::instance().openPublicProfile = [&](qint64 userId) {
        opened.append(userId);
        return Task<void>::ready();
    };
    QQuickItem* all = test::findItem(ui.window.contentItem(), "daily-wheel-recent-all");
    ASSERT_TRUE(all);
    QMetaObject::invokeMethod(all, "clicked");
    fakeClock.advance(1ms);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        fakeClock.advance(1ms);
        return (row = test::findItem(ui.window.contentItem(), "daily-wheel-top-win-3")) && row->isVisible();
    }));
    EXPECT_EQ(server.topWins.calls, 0) << "not while sliding in";
    ASSERT_TRUE(test::spinUntil([&] {
        driver.step(50);
        return server.topWins.calls == 1;
    })) << "refreshed once slid in";
    test::saveViewShot(ui.window, "daily-wheel-top-wins");
    server.topWins.take().complete(wins.mid(0, 2));
    ASSERT_TRUE(test::spinUntil([&] { return !test::findItem(ui.window.contentItem(), "daily-wheel-top-win-3"); }));
    row = test::findItem(ui.window.contentItem(), "daily-wheel-top-win-1");
    ASSERT_TRUE(row);
    QMetaObject::invokeMethod(row, "activate");
    ASSERT_TRUE(test::spinUntil([&] {
        fakeClock.advance(1ms);
        return !opened.isEmpty();
    }));
    EXPECT_EQ(opened, QList<qint64>{21});
    QQuickItem* list = test::findItem(ui.window.contentItem(), "daily-wheel-top-wins-list");
    EXPECT_TRUE(!list || !list->isVisible()) << "the row closed the sheet";
    DailyWheelScreenHooks::instance().openPublicProfile = saved;
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A page pushed over the wheel rests its top-wins poll until the wheel is
// shown again; an answer that arrives while it is covered is dropped.
TEST_F(DailyWheelScreenStateTest, PageCoveredByAnotherPageAsksNoTopWins) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Games.Wheel
StackView {
    id: stack
    anchors.fill: parent
    property alias wheel: wheelPage
    function cover() { stack.push(coverPage, {}, StackView.Immediate); }
    function uncover() { stack.pop(StackView.Immediate); }
    initialItem: DailyWheelScreen { id: wheelPage }
    Component { id: coverPage; Rectangle { color: "grey" } }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* page = ui.root->property("wheel").value<QQuickItem*>();
    ASSERT_TRUE(page);
    auto* wheel = page->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    server.loads.take().complete(wheelWith(3, {winner(5, 1)}));
    spinUntilIdle();
    ASSERT_TRUE(wheel->hasWheelState());

    QMetaObject::invokeMethod(ui.root.get(), "cover");
    spinUntilIdle();
    ASSERT_FALSE(page->isVisible());
    fakeClock.advance(24s);
    EXPECT_EQ(server.topWins.calls, 0) << "covered: no request";

    QMetaObject::invokeMethod(ui.root.get(), "uncover");
    spinUntilIdle();
    ASSERT_TRUE(page->isVisible());
    fakeClock.advance(12s);
    ASSERT_EQ(server.topWins.calls, 1) << "shown again: the next tick asks";

    // Covered while the answer is on its way: the answer changes nothing.
    QMetaObject::invokeMethod(ui.root.get(), "cover");
    spinUntilIdle();
    server.topWins.take().complete({winner(9, 2), winner(5, 1)});
    spinUntilIdle();
    ASSERT_EQ(wheel->wheelState()->topWins.size(), 1);
    EXPECT_EQ(wheel->wheelState()->topWins[0].id, 5);
    EXPECT_EQ(wheel->lastSeenWinId(), 5);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The page over a window: after a spin, the reaction and the won card.
TEST_F(DailyWheelScreenStateTest, PageShowsTheResultAfterASpin) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Wheel
DailyWheelScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    ASSERT_EQ(server.loads.calls, 1);
    QQuickItem* progress = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (progress = test::findItem(ui.window.contentItem(), "daily-wheel-progress")); }));
    EXPECT_TRUE(progress->isVisible());
    server.loads.take().complete(wheelWith(3, {winner(3, 2)}));
    wheel->setReducedMotion(true);
    auto* spinButton = test::findItem(ui.window.contentItem(), "daily-wheel-action");
    ASSERT_TRUE(spinButton);
    // The stage acts once it has been measured on screen.
    ASSERT_TRUE(test::spinUntil([&] { return spinButton->isEnabled(); }));
    QMetaObject::invokeMethod(spinButton, "clicked");
    spinUntilIdle();
    DailyWheelState after = wheelWith(2, {winner(3, 2)});
    after.win = wheelPrize("profile_header", 0, "Шапка «Сакура»");
    server.spins.take().complete(after);
    spinUntilIdle();
    ASSERT_TRUE(wheel->hasReaction());
    auto* count = test::findItem(ui.window.contentItem(), "daily-wheel-reaction-count");
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("×1"));
    // The orbit stands on the stop card: its slot is in front, featured.
    QQuickItem* orbit = test::findItem(ui.window.contentItem(), "daily-wheel-orbit");
    ASSERT_TRUE(orbit);
    QQuickItem* slot = nullptr;
    for (QQuickItem* item : orbit->childItems())
        if (item->objectName().startsWith(QStringLiteral("orbit-%1-").arg(wheel->stopIndex()))) slot = item;
    ASSERT_TRUE(slot);
    EXPECT_TRUE(test::findItem(slot, "daily-wheel-featured-prize"));
    QQuickItem* refresh = test::findItem(ui.window.contentItem(), "daily-wheel-page-refresh");
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->isEnabled());
    test::saveViewShot(ui.window, "daily-wheel-result");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

class DailyWheelScreenStart : public DailyWheelScreenStateTest {
protected:
    void TearDown() override {
        AppSettings::instance().setDailyWheelAnimationsEnabled(true);
        DailyWheelScreenStateTest::TearDown();
    }
    // A spin that landed on a featured win and waits in the win-sound pause.
    void landOnFeaturedWin() {
        open(wheelWith(3));
        state->pressSpin();
        spinUntilIdle();
        DailyWheelState after = wheelWith(2, {winner(77, 1)});
        const DailyWheelPrize won = wheelPrize("profile_frame", 0, "Рамка", 77);
        after.win = won;
        after.wins = {won};
        server.spins.take().complete(after);
        fakeClock.advance(80ms);
        runScroll();
        ASSERT_TRUE(state->resultShown());
        ASSERT_FALSE(state->hasReaction());
    }
};

TEST_F(DailyWheelScreenStart, NothingRunsBeforeTheStartThenTheTopWinsComeEvery12Seconds) {
    const int timersBefore = fakeClock.pendingTimers();
    state = std::make_unique<DailyWheelScreenState>();
    EXPECT_FALSE(state->started());
    EXPECT_EQ(fakeClock.pendingTimers(), timersBefore);
    fakeClock.advance(30s);
    EXPECT_EQ(server.loads.calls, 0);
    EXPECT_EQ(server.topWins.calls, 0);
    state.reset();  // dropped unstarted: nothing was asked
    EXPECT_EQ(server.loads.calls, 0);

    open(wheelWith(2, {winner(5, 1)}));
    state->start();  // a second start changes nothing
    EXPECT_EQ(server.loads.calls, 1);
    fakeClock.advance(11999ms);
    EXPECT_EQ(server.topWins.calls, 0);
    fakeClock.advance(1ms);
    ASSERT_EQ(server.topWins.calls, 1);
    fakeClock.advance(12s);  // the first refresh still runs: this tick does nothing
    EXPECT_EQ(server.topWins.calls, 1);
    server.topWins.take().complete({winner(5, 1)});
    fakeClock.advance(12s);
    EXPECT_EQ(server.topWins.calls, 2);
}

TEST_F(DailyWheelScreenStart, SwitchingTheAnimationsOffEndsTheWinSoundPause) {
    landOnFeaturedWin();
    AppSettings::instance().setDailyWheelAnimationsEnabled(false);
    EXPECT_TRUE(state->hasReaction());  // at once, before the 420 ms
    EXPECT_FALSE(state->animationsEnabled());
}

TEST_F(DailyWheelScreenStart, OnlyAChangedSettingRebuilds) {
    open(wheelWith(2));
    int changes = 0;
    // Ends with the counter: the state outlives this body.
    QObject counting;
    QObject::connect(state.get(), &DailyWheelScreenState::changed, &counting, [&] { ++changes; });
    AppSettings::instance().setDailyWheelAnimationsEnabled(true);  // unchanged
    EXPECT_EQ(changes, 0);
    AppSettings::instance().setDailyWheelAnimationsEnabled(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(state->animationsEnabled());
    // An unstarted state keeps the value it copied.
    AppSettings::instance().setDailyWheelAnimationsEnabled(true);
    DailyWheelScreenState idle;
    EXPECT_TRUE(idle.animationsEnabled());
    AppSettings::instance().setDailyWheelAnimationsEnabled(false);
    EXPECT_TRUE(idle.animationsEnabled());
}

}  // namespace
}  // namespace quorvinel
