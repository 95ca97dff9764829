#include "core/texts/translate.h"
#include "player/sources/source_cache.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "shell/watch/watch_test_titles.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;

AnimeDetails titleWith(int count) { return test_titles::plainTitle(count); }

class AnimeWatchTabSupervisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        tab.setAnime(titleWith(3));
        tab.mutableFields().loadGeneration = 4;
        tab.mutableFields().controller = controller;
        controller->publishNow(FakeVideoController::readyValue(600s));
    }
    void TearDown() override {
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
    }

    player::PlaybackStart startAt(std::optional<Micros> position) {
        player::PlaybackStart start;
        start.controller = controller;
        start.generation = tab.fields().loadGeneration;
        start.startPosition = position;
        start.link = tab.anime().episodes().front().link;
        start.episodeIndex = 0;
        return start;
    }

    test::FakeClock clock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    AnimeWatchTabState tab;
};

TEST_F(AnimeWatchTabSupervisionTest, StartRunsOverTheTabsFields) {
    auto& f = tab.mutableFields();
    f.volume = 0.4;
    f.playbackRate = 1.5;
    f.pendingStartPosition = 120s;
    f.completionHandled = true;
    EXPECT_EQ(&tab.supervisor(), &tab.supervisor());

    EXPECT_TRUE(test::runTask(tab.supervisor().runStartOrder(startAt(120s))));
    EXPECT_EQ(controller->commandsOf(FakeVideoController::Op::SetVolume).front().argument.toDouble(), 0.4);
    EXPECT_EQ(controller->commandsOf(FakeVideoController::Op::SetPlaybackSpeed).front().argument.toDouble(), 1.5);
    EXPECT_FALSE(f.pendingStartPosition);
    EXPECT_FALSE(f.completionHandled);
    EXPECT_TRUE(tab.supervisor().isWatchdogRunning());

    // The stale start of another generation pauses the tab's controller.
    const player::PlaybackStart late = startAt(std::nullopt);
    ++f.loadGeneration;
    controller->clearCommands();
    EXPECT_FALSE(test::runTask(tab.supervisor().runStartOrder(late)));
    EXPECT_FALSE(controller->isDisposed());
    EXPECT_EQ(controller->count(FakeVideoController::Op::Pause), 1);
}

TEST_F(AnimeWatchTabSupervisionTest, ErrorAndEndReachTheTabsSlots) {
    int ends = 0;
    QList<QString> errors;
    tab.supervisionHooks().handleEpisodeEnd = [&](AnimeWatchTabState&, const auto&, int) { ++ends; };
    tab.supervisionHooks().failOverOrShowError = [&](AnimeWatchTabState&, const player::PlaybackRecoveryRequest& r) {
        errors << r.errorText;
    };
    tab.supervisor().attachControllerListener(controller, tab.fields().loadGeneration, startAt(std::nullopt));
    player::PlayerValue end = FakeVideoController::readyValue(600s);
    end.position = 600s;
    controller->publishNow(end);
    controller->publishNow(end);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(tab.fields().completionHandled);
    controller->setError(QStringLiteral("gone"));
    controller->setError(QStringLiteral("gone"));
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("gone")});
}

TEST_F(AnimeWatchTabSupervisionTest, CountdownMovesThroughTheEpisodeSwitchOnce) {
    QList<int> opened;
    AnimeWatchTabHooks::instance().openEpisode = [&](AnimeWatchTabState&, int index, std::optional<int>, bool) {
        opened << index;
    };
    tab.mutableFields().controlsVisible = true;
    tab.mutableFields().episodeEnded = true;
    tab.mutableFields().completionHandled = true;
    tab.supervisor().startNextEpisodeCountdown(0, 1);
    EXPECT_FALSE(tab.fields().controlsVisible);
    EXPECT_FALSE(tab.fields().episodeEnded);
    clock.advance(5s);
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_FALSE(tab.fields().completionHandled);
    EXPECT_FALSE(tab.supervisor().nextEpisodeCountdown());
    clock.advance(10s);
    EXPECT_EQ(opened, QList<int>{1});

    // A closing tab lets the countdown run out without moving.
    tab.supervisor().startNextEpisodeCountdown(1, 2);
    tab.mutableFields().isClosing = true;
    clock.advance(10s);
    EXPECT_EQ(opened, QList<int>{1});
}

TEST_F(AnimeWatchTabSupervisionTest, ResetClearsTheTabsOneMirrorState) {
    tab.mirrorState().currentSourceUrl = QStringLiteral("https://video.example.invalid/1");
    tab.mirrorState().triedMirrors.insert(1);
    tab.supervisor().resetPlaybackTracking();
    EXPECT_FALSE(tab.mirrorState().currentSourceUrl);
    EXPECT_TRUE(tab.mirrorState().triedMirrors.isEmpty());
}

}  // namespace
}  // namespace quorvinel::watch
