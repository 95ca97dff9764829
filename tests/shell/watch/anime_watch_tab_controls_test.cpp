// The seek worker's edges (a target for a newer controller, failed seeks, a
// player that must pause first and does not answer) and the compact player
// window of the watch tab, on fake controllers and the fake clock.

#include "core/images/app_image_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "desktop/desktop_window_service.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/player_labels.h"
#include "shell/watch/player_popup_handle.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;
using test::runTask;
using Op = FakeVideoController::Op;

player::PlayerValue controlsPlayingAt(Micros position) {
    player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = position;
    value.isPlaying = true;
    return value;
}

std::vector<qint64> seekTargets(const FakeVideoController& controller) {
    std::vector<qint64> out;
    for (const auto& c : controller.commandsOf(Op::SeekTo)) out.push_back(c.argument.toLongLong());
    return out;
}

class WatchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        tab = std::make_unique<AnimeWatchTabState>();
        tab->setAnime(test_titles::plainTitle(5));
        tab->_applyEpisodeSelection(tab->anime().episodes()[2], 2, std::nullopt);
    }
    void TearDown() override {
        if (DesktopWindowService::instance().isCompactPlayerMode()) {
            runTask(DesktopWindowService::instance().exitCompactPlayerMode());
        }
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    void install(const std::shared_ptr<FakeVideoController>& c, const player::PlayerValue& value) {
        c->publishNow(value);
        tab->mutableFields().controller = c;
    }
    // Moves the fake clock on in small steps until `done`.
    bool advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds step = 1ms) {
        return test::spinUntil([&] {
            clock.advance(step);
            return done();
        });
    }

    std::chrono::milliseconds nowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow().time_since_epoch());
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    std::unique_ptr<AnimeWatchTabState> tab;
};

TEST_F(WatchControlsTest, APressForANewPlayerWhileTheOldOnesSeekHangsLandsOnTheNewOne) {
    install(controller, controlsPlayingAt(100s));
    controller->hang(Op::SeekTo);
    tab->_seekToMs(300'000);
    ASSERT_TRUE(advanceUntil([&] { return controller->hungCount(Op::SeekTo) == 1; }));
    // A new quality: the next press belongs to the new player.
    auto next = std::make_shared<FakeVideoController>();
    install(next, controlsPlayingAt(50s));
    tab->_seekBy(10);
    EXPECT_EQ(tab->seekBadgeText(), "+10") << "a new sequence";
    clock.advance(64ms);
    test::spinFor(5ms);
    EXPECT_EQ(next->count(Op::SeekTo), 0) << "the old worker still runs";
    controller->releaseHung(Op::SeekTo);
    ASSERT_TRUE(advanceUntil([&] { return next->count(Op::SeekTo) == 1; }));
    EXPECT_EQ(seekTargets(*next), std::vector<qint64>{60'000'000}) << "from the new player's position";
    EXPECT_EQ(seekTargets(*controller), std::vector<qint64>{300'000'000});
}

TEST_F(WatchControlsTest, AFailedSeekIsTriedAgainOnlyForANewerTarget) {
    install(controller, controlsPlayingAt(100s));
    // Failing while a newer press waits: the newer target 80 ms later.
    controller->hang(Op::SeekTo);
    tab->_seekToMs(300'000);
    ASSERT_TRUE(advanceUntil([&] { return controller->hungCount(Op::SeekTo) == 1; }));
    tab->_seekBy(10);
    clock.advance(64ms);
    controller->failHung(Op::SeekTo, QStringLiteral("seek refused"));
    controller->clearFailures();
    const auto failedAt = nowMs();
    ASSERT_TRUE(advanceUntil([&] { return controller->count(Op::SeekTo) == 2; }));
    EXPECT_EQ(seekTargets(*controller).back(), 310'000'000);
    EXPECT_GE(controller->commandsOf(Op::SeekTo).back().at - failedAt, 80ms);

    // Failing with nothing newer: no retry, and the next press starts afresh
    // from the position.
    controller->clearCommands();
    install(controller, controlsPlayingAt(200s));
    controller->failNext(Op::SeekTo, QStringLiteral("seek refused"));
    tab->_seekToMs(60'000);
    ASSERT_TRUE(advanceUntil([&] { return controller->count(Op::SeekTo) == 1; }));
    clock.advance(1s);
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::SeekTo), 1);
    tab->_seekBy(10);
    EXPECT_EQ(tab->seekBadgeText(), "+10");
    ASSERT_TRUE(advanceUntil([&] { return controller->count(Op::SeekTo) == 2; }));
    EXPECT_EQ(seekTargets(*controller).back(), 210'000'000);
}

TEST_F(WatchControlsTest, APlayerThatMustPauseFirstSeeksAfterAPauseThatNeverAnswers) {
    controller->setKind(player::VideoControllerKind::NativeInline);
    install(controller, controlsPlayingAt(100s));
    controller->hang(Op::Pause);
    const auto start = nowMs();
    tab->_seekBy(10);
    ASSERT_TRUE(advanceUntil([&] { return controller->count(Op::SeekTo) == 1; }, 10ms));
    EXPECT_EQ(seekTargets(*controller), std::vector<qint64>{110'000'000});
    // The worker's own pause waited its 0.9 s, then the seek went ahead.
    EXPECT_GE(controller->commandsOf(Op::SeekTo).front().at - start, 64ms + 900ms);
    ASSERT_TRUE(advanceUntil([&] { return controller->count(Op::Play) == 1; }, 10ms)) << "played again after it";
    controller->releaseHung(Op::Pause);
}

TEST_F(WatchControlsTest, TheCompactWindowOpensThePageAndLeavesAModeAnotherScreenTurnedOn) {
    install(controller, controlsPlayingAt(100s));
    int pages = 0;
    AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState&, bool) { ++pages; };
    DesktopWindowService& window = DesktopWindowService::instance();
    ASSERT_FALSE(window.isCompactPlayerMode());

    tab->_toggleCompactPlayer();
    EXPECT_EQ(pages, 1) << "the page opens for the compact window";
    EXPECT_TRUE(tab->fields().playerPageCompactOnOpen);
    EXPECT_FALSE(window.isCompactPlayerMode()) << "the page turns it on once it shows";
    tab->_toggleCompactPlayer();  // the page's step
    ASSERT_TRUE(test::spinUntil([&] { return window.isCompactPlayerMode(); }));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(tab->compactPlayerRequested());
    EXPECT_TRUE(tab->isCompactPlayerWindow());
    tab->_toggleCompactPlayer();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isCompactPlayerMode(); }));
    EXPECT_FALSE(tab->compactPlayerRequested());

    // Another screen turned it on: the toggle leaves it, no page opens.
    tab->_onFullscreenPlayerClosed();
    runTask(window.enterCompactPlayerMode());
    ASSERT_TRUE(window.isCompactPlayerMode());
    tab->_toggleCompactPlayer();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isCompactPlayerMode(); }));
    EXPECT_EQ(pages, 1);

    // Without a ready player nothing enters.
    tab->mutableFields().controller.reset();
    tab->_toggleCompactPlayer();
    test::spinFor(5ms);
    EXPECT_FALSE(window.isCompactPlayerMode());
    EXPECT_FALSE(tab->compactPlayerRequested());
}

// Closing the page leaves the compact window even when another screen
// turned it on.
TEST_F(WatchControlsTest, ClosingThePageLeavesACompactWindowTheTabDidNotAskFor) {
    install(controller, controlsPlayingAt(100s));
    AnimeWatchTabHooks::instance().openFullscreenPage = [](AnimeWatchTabState&, bool) {};
    DesktopWindowService& window = DesktopWindowService::instance();
    tab->_openFullscreenPlayer(false);
    ASSERT_TRUE(tab->fields().fullscreenRouteOpen);
    runTask(window.enterCompactPlayerMode());
    ASSERT_FALSE(tab->compactPlayerRequested());
    tab->_onFullscreenPlayerClosed();
    EXPECT_TRUE(test::spinUntil([&] { return !window.isCompactPlayerMode(); }));
}

// Opening the full-screen page clears the decoded pictures for the tab, at
// most once in 4 s however often the page opens.
TEST_F(WatchControlsTest, TheFullscreenPageClearsTheDecodedPicturesAtMostOnceIn4s) {
    install(controller, controlsPlayingAt(100s));
    AnimeWatchTabHooks::instance().openFullscreenPage = [](AnimeWatchTabState&, bool) {};
    AppImageCache::resetForTesting();
    const QString owner = QString::fromLatin1(AnimeWatchTabState::kImagePurgeOwner);
    tab->_openFullscreenPlayer(false);
    ASSERT_TRUE(tab->fields().fullscreenRouteOpen);
    EXPECT_FALSE(purgeImageCacheThrottled(owner)) << "the tab cleared them just now";
    clock.advance(4000ms);
    EXPECT_TRUE(purgeImageCacheThrottled(owner));
    clock.advance(4000ms);
    // Closed and opened again: one purge, not a second within the 4 s.
    tab->_onFullscreenPlayerClosed();
    tab->_openFullscreenPlayer(false);
    tab->_onFullscreenPlayerClosed();
    clock.advance(3999ms);
    tab->_openFullscreenPlayer(false);
    clock.advance(1ms);
    EXPECT_TRUE(purgeImageCacheThrottled(owner)) << "the third opening came too soon to purge";
    AppImageCache::resetForTesting();
}

// The skip goes 90 s on (3 s short of an HLS target outside the buffer, 3.2 s
// before a known end past it) and waits its seek 30 s on an HLS stream, 22 s
// otherwise: a seek answering just in time plays on and ends the offer, one
// answering at the limit is given up.
TEST_F(WatchControlsTest, SkippingTheOpeningSeeks90sOnWithinItsTimeOut) {
    struct Row {
        const char* name;
        bool hls;
        Micros position;
        qint64 soughtMs;
        std::chrono::milliseconds timeout;
    };
    const Row rows[] = {
        {"plain", false, 100s, 190'000, 22s},
        {"HLS outside the buffer", true, 100s, 187'000, 30s},
        {"near the end", false, 23min, 24 * 60'000 - 3'200, 22s},
    };
    for (const Row& row : rows) {
        for (const bool inTime : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (inTime ? ", in time" : ", too late"));
            controller = std::make_shared<FakeVideoController>();
            controller->setHlsStream(row.hls);
            install(controller, controlsPlayingAt(row.position));
            EXPECT_EQ(AnimeWatchTabState::skipOpeningSeekTimeout(*controller), row.timeout);
            tab->mutableFields().skipOpeningOffered = true;
            controller->hang(Op::SeekTo);
            tab->skipOpening();
            ASSERT_TRUE(test::spinUntil([&] { return controller->hungCount(Op::SeekTo) == 1; }));
            EXPECT_EQ(seekTargets(*controller), std::vector<qint64>{row.soughtMs * 1000});
            clock.advance(inTime ? row.timeout - 1ms : row.timeout);
            test::spinFor(2ms);
            controller->releaseHung(Op::SeekTo);
            if (inTime) {
                ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Play) == 1; }));
                EXPECT_FALSE(tab->fields().skipOpeningOffered);
            } else {
                test::spinFor(5ms);
                EXPECT_EQ(controller->count(Op::Play), 0);
                EXPECT_TRUE(tab->fields().skipOpeningOffered);
            }
            clock.advance(5s);
        }
    }
}

// The episode player page's own steps, on the fake clock.
class EpisodePlayerPage : public WatchControlsTest {
protected:
    void SetUp() override {
        WatchControlsTest::SetUp();
        AnimeWatchTabHooks::instance().openFullscreenPage = [this](AnimeWatchTabState&, bool) { ++pages; };
        handle.setTabState(tab.get());
        QObject::connect(&handle, &PlayerPopupHandle::popRequested, [this] { ++pops; });
    }
    void TearDown() override {
        handle.closed();
        WatchControlsTest::TearDown();
    }
    // The page opens and its first frame passes.
    void openPage(bool compact, bool resume) {
        tab->_openFullscreenPlayer(false, compact);
        handle.setCompactOnOpen(compact);
        handle.setResumeOnOpen(resume);
        handle.opened();
        clock.advance(0ms);
        test::spinFor(2ms);
    }
    // The page is closed and gone.
    void closePage() {
        handle.closeOnce();
        handle.closed();
        tab->_onFullscreenPlayerClosed();
    }
    static player::PlayerValue paused() { return FakeVideoController::readyValue(std::chrono::minutes(24)); }

    PlayerPopupHandle handle;
    int pages = 0;
    int pops = 0;
};

TEST_F(EpisodePlayerPage, CompactToggledAt90msAfterTheFirstFrameNotAfterACloseAt50ms) {
    install(controller, controlsPlayingAt(100s));
    DesktopWindowService& window = DesktopWindowService::instance();
    openPage(/*compact=*/true, false);
    EXPECT_TRUE(handle.compactScheduled());
    handle.firstFrame();  // a late second frame schedules nothing more
    clock.advance(89ms);
    test::spinFor(2ms);
    EXPECT_FALSE(window.isCompactPlayerMode());
    clock.advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return window.isCompactPlayerMode(); }));
    EXPECT_TRUE(tab->compactPlayerRequested());
    EXPECT_FALSE(handle.isCompactPending());

    closePage();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isCompactPlayerMode(); })) << "closing leaves the mode";
    openPage(/*compact=*/true, false);
    clock.advance(50ms);
    closePage();
    clock.advance(100ms);
    test::spinFor(5ms);
    EXPECT_FALSE(window.isCompactPlayerMode()) << "a page closed first toggles nothing";
    EXPECT_EQ(pops, 2);
}

TEST_F(EpisodePlayerPage, APausedPlayerResumesAndIsPausedAgainWhenThePageClosedFirst) {
    install(controller, paused());
    openPage(false, /*resume=*/true);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Play) == 1; }));
    EXPECT_EQ(controller->count(Op::Pause), 0);
    EXPECT_TRUE(tab->isControlsHideArmed());
    closePage();

    controller->clearCommands();
    install(controller, controlsPlayingAt(10s));
    openPage(false, /*resume=*/true);
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::Play), 0) << "a playing player is left alone";
    closePage();

    install(controller, paused());
    controller->hang(Op::Play);
    openPage(false, /*resume=*/true);
    ASSERT_TRUE(test::spinUntil([&] { return controller->hungCount(Op::Play) == 1; }));
    closePage();
    const int revision = tab->playerViewRevision();
    controller->releaseHung(Op::Play);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Pause) == 1; }))
        << "started for a page that went: paused again";
    EXPECT_EQ(tab->playerViewRevision(), revision) << "no rebuild for a page that went";

    // Without resumeOnOpen a paused player stays paused.
    controller->clearCommands();
    install(controller, paused());
    openPage(false, false);
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::Play), 0);
}

TEST_F(EpisodePlayerPage, AResizeStormSetsTheFlagOnceAndClearsIt180msAfterTheLastChange) {
    install(controller, controlsPlayingAt(100s));
    openPage(false, false);
    const int revision = tab->playerViewRevision();
    for (int i = 0; i < 10; ++i) {
        handle.windowMetricsChanged();
        EXPECT_TRUE(tab->playerResizing()) << i;
        clock.advance(50ms);
    }
    EXPECT_EQ(tab->playerViewRevision(), revision + 1) << "one rebuild for the burst";
    clock.advance(129ms);  // 179 ms after the last change
    EXPECT_TRUE(tab->playerResizing());
    clock.advance(1ms);
    EXPECT_FALSE(tab->playerResizing());

    // A closing page hands on nothing.
    handle.closeOnce();
    handle.windowMetricsChanged();
    EXPECT_FALSE(tab->playerResizing());
}

TEST_F(EpisodePlayerPage, TwoBackPressesCloseOnce) {
    install(controller, controlsPlayingAt(100s));
    openPage(false, false);
    EXPECT_TRUE(handle.systemBack());
    EXPECT_FALSE(handle.systemBack());
    EXPECT_FALSE(handle.closeOnce()) << "Escape after Back: already leaving";
    EXPECT_EQ(pops, 1);
    EXPECT_TRUE(handle.closing());
    handle.closed();
    EXPECT_FALSE(handle.systemBack()) << "a page that is gone";
    EXPECT_EQ(pops, 1);
}

TEST(DefaultQualityForLabel, TheFirstResolutionInOrderElseAuto) {
    const std::pair<const char*, const char*> rows[] = {
        {"Full HD 1080p (auto)", "1080"}, {"Авто", "auto"}, {"HD 720p", "720"}, {"720 / 1080", "1080"},
        {"480p", "480"}, {"SD 360", "360"}, {"", "auto"}, {"4K", "auto"},
    };
    for (const auto& [label, stored] : rows) {
        EXPECT_EQ(defaultQualityForLabel(QString::fromUtf8(label)), QString::fromLatin1(stored)) << label;
    }
}

}  // namespace
}  // namespace quorvinel::watch
