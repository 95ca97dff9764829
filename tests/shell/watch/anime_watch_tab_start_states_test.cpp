#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_store_test_base.h"
#include "core/texts/translate.h"
#include "player/sources/mirror_env.h"
#include "player/sources/player_failure_text.h"
#include "player/sources/voice_player_args.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorvinel::watch {
namespace {

using player::EpisodeVideoController;
using player::QualityVariant;
using player::VideoControllerKind;
using test::FakeVideoController;
using Controller = std::shared_ptr<EpisodeVideoController>;

const QList<QualityVariant> kVariants{{QStringLiteral("Авто"), QStringLiteral("https://p1.test/m.m3u8")},
                                      {QStringLiteral("720p"), QStringLiteral("https://p1.test/720.m3u8")}};

AnimeDetails title(bool withKodik) {
    AnimeDetails::Fields f;
    f.id = 42;
    f.title = QStringLiteral("Песня ледяного моста");
    f.poster = QStringLiteral("https://img.test/poster.png");
    f.episodes.append({QStringLiteral("1 серия"), QStringLiteral("https://p0.test/1.m3u8")});
    if (withKodik) f.kodikUrl = QStringLiteral("//kodik.test/serial/42");
    return AnimeDetails(f);
}

std::shared_ptr<FakeVideoController> fakeController(bool initialised = true,
                                                    VideoControllerKind kind = VideoControllerKind::Other) {
    auto controller = std::make_shared<FakeVideoController>();
    if (initialised) controller->setValue(FakeVideoController::readyValue());
    controller->setKind(kind);
    return controller;
}

// What the rows change, compared as a whole.
struct Shown {
    Controller controller;
    bool loading = false;
    std::optional<QString> error;
    QList<QualityVariant> variants;
    std::optional<QString> selected;
    int revision = 0;
    bool skipOpening = false;
    std::optional<std::chrono::microseconds> pendingStart;
    bool operator==(const Shown&) const = default;

    static Shown of(const AnimeWatchTabState& tab) {
        const AnimeWatchTabFields& f = tab.fields();
        return {f.controller,      f.isPlayerLoading, f.playerError, f.qualityVariants, f.selectedQuality,
                f.playerViewRevision, f.skipOpeningOffered, f.pendingStartPosition};
    }
};

class AnimeWatchTabStartStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        tab.setAnime(title(true));
        QObject::connect(&tab, &AnimeWatchTabState::changed, [this] { ++changes; });
    }
    void TearDown() override {
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
    }

    test::PlayerMirrorsEnv mirrors;
    test::FakeClock clock;
    AnimeWatchTabState tab;
    int changes = 0;
};

// Each row of a start, applied to a tab that is loading with `playing`
// installed, under the start's generation.
struct Row {
    const char* name;
    std::function<void(AnimeWatchTabState&, int generation, const Controller& playing)> step;
    std::function<void(Shown&, const Controller& playing)> expect;  // from the state before
    int changes = 1;
};

TEST_F(AnimeWatchTabStartStatesTest, EachStartRowSetsItsFieldsInOneRebuild) {
    const auto opened = fakeController();
    const auto native = fakeController(true, VideoControllerKind::NativeInline);
    const auto nativeShowing = fakeController(true, VideoControllerKind::NativeInline);
    nativeShowing->setSurfaceMayBeVisible(true);
    const Row rows[] = {
        {"unusable link", [](auto& t, int g, auto&) { t.onUnusableLink(g); },
         [](Shown& s, auto&) {
             s.loading = false;
             s.error = player::unusableLinkText();
             ++s.revision;
         }},
        {"controller opened",
         [&](auto& t, int g, auto&) { t.onControllerOpened(g, opened, kVariants, kVariants[1], kVariants[1].url); },
         [&](Shown& s, auto&) {
             s.controller = opened;
             s.loading = false;
             s.error.reset();
             s.variants = kVariants;
             s.selected = QStringLiteral("720p");
             s.pendingStart.reset();
             ++s.revision;
         }},
        {"native surface opened, waiting for its frame",
         [&](auto& t, int g, auto&) { t.onControllerOpened(g, native, {}, std::nullopt, QString()); },
         [&](Shown& s, auto&) {
             s.controller = native;
             s.loading = true;
             s.variants.clear();
             s.selected.reset();
             s.pendingStart.reset();
             ++s.revision;
         }},
        {"native surface opened with its first frame already shown",
         [&](auto& t, int g, auto&) { t.onControllerOpened(g, nativeShowing, {}, std::nullopt, QString()); },
         [&](Shown& s, auto&) {
             s.controller = nativeShowing;
             s.loading = false;
             s.variants.clear();
             s.selected.reset();
             s.pendingStart.reset();
             ++s.revision;
         }},
        {"open failed",
         [](auto& t, int g, auto&) {
             t.onStartFailed(g, std::make_exception_ptr(MessageException(QStringLiteral("Connection refused"))),
                             kVariants, kVariants[0]);
         },
         [](Shown& s, auto&) {
             s.loading = false;
             s.error = player::playerFailureText(QStringLiteral("Connection refused"));
             s.variants = kVariants;
             s.selected = QStringLiteral("Авто");
             ++s.revision;
         }},
        {"recovery gave up", [](auto& t, int g, auto&) { t.onRecoveryGaveUp(g, QStringLiteral("Поток прервался")); },
         [](Shown& s, auto&) {
             s.loading = false;
             s.error = QStringLiteral("Поток прервался");
             ++s.revision;
         }},
        {"player stopped",
         [](auto& t, int g, auto& playing) { EXPECT_EQ(t.onPlayerStopped(g, playing), playing); },
         [](Shown& s, auto&) {
             s.controller.reset();
             s.loading = false;
             s.error.reset();
             ++s.revision;
         }},
        {"quality list resolved",
         [](auto& t, int g, auto& playing) { t.onQualityListResolved(g, playing, kVariants, kVariants[1]); },
         [](Shown& s, auto&) {
             s.variants = kVariants;
             s.selected = QStringLiteral("720p");
         }},
        {"local playlist incomplete",
         [](auto& t, int g, auto&) { t.onLocalPlaylistIncomplete(g, QStringLiteral("Локальный плейлист")); },
         [](Shown& s, auto&) {
             s.loading = false;
             s.error = QStringLiteral("Локальный плейлист");
             ++s.revision;
         }},
        {"surface lost after picture-in-picture", [](auto& t, int g, auto&) { t.onSurfaceLostAfterPip(g); },
         [](Shown& s, auto&) {
             s.loading = false;
             s.error = player::surfaceLostAfterPipText();
             ++s.revision;
         }},
        {"native surface's first frame",
         [](auto& t, int g, auto& playing) { t.onNativeSurfaceFirstFrame(g, playing); },
         [](Shown& s, auto&) {
             s.loading = false;
             ++s.revision;
         }},
    };
    int keepAwakeSyncs = 0;
    tab.supervisionHooks().applyKeepAwake = [&](AnimeWatchTabState&) { ++keepAwakeSyncs; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto playing = fakeController();
        tab.mutableFields().controller = playing;
        tab.mutableFields().pendingStartPosition = std::chrono::seconds(90);
        const int generation = tab.beginPlayerStart();
        Shown expected = Shown::of(tab);
        row.expect(expected, playing);
        changes = 0;
        row.step(tab, generation, playing);
        EXPECT_EQ(Shown::of(tab), expected);
        EXPECT_EQ(changes, row.changes);
    }
    EXPECT_GT(keepAwakeSyncs, 0);
}

TEST_F(AnimeWatchTabStartStatesTest, AStartBeginsInOneRebuildAndKeepsOnlyAnInitialisedController) {
    for (const bool initialised : {false, true}) {
        const auto old = fakeController(initialised);
        AnimeWatchTabFields& f = tab.mutableFields();
        f.controller = old;
        f.playerError = QStringLiteral("old");
        f.controlsVisible = false;
        const int before = f.loadGeneration;
        changes = 0;
        EXPECT_EQ(tab.beginPlayerStart(), before + 1);
        EXPECT_EQ(tab.fields().loadGeneration, before + 1);
        EXPECT_EQ(tab.fields().controller, initialised ? Controller(old) : nullptr);
        EXPECT_TRUE(tab.fields().isPlayerLoading);
        EXPECT_FALSE(tab.fields().playerError);
        EXPECT_TRUE(tab.fields().skipOpeningOffered);
        EXPECT_TRUE(tab.fields().controlsVisible);
        EXPECT_EQ(changes, 1);
    }
}

// Every step of a start that was overtaken, or of a tab that is gone, leaves
// everything as it is; so does a step for a controller that is not the
// installed one.
TEST_F(AnimeWatchTabStartStatesTest, AStaleGenerationOrControllerChangesNothing) {
    const auto playing = fakeController();
    const auto other = fakeController();
    const std::function<void(int, const Controller&)> steps[] = {
        [&](int g, const Controller&) { tab.onUnusableLink(g); },
        [&](int g, const Controller&) { tab.noteStartSources(g, "https://p2.test/a", "https://p2.test/b"); },
        [&](int g, const Controller&) { tab.onControllerOpened(g, other, kVariants, kVariants[0], "https://p2.test/a"); },
        [&](int g, const Controller&) { tab.noteOpenFailure(g, "https://p2.test/a"); },
        [&](int g, const Controller&) { tab.onStartFailed(g, nullptr, kVariants, kVariants[0]); },
        [&](int g, const Controller&) { tab.onRecoveryGaveUp(g, "x"); },
        [&](int g, const Controller& c) { EXPECT_EQ(tab.onPlayerStopped(g, c), nullptr); },
        [&](int g, const Controller& c) { tab.onQualityListResolved(g, c, kVariants, kVariants[0]); },
        [&](int g, const Controller&) { tab.onLocalPlaylistIncomplete(g, "x"); },
        [&](int g, const Controller&) { tab.onSurfaceLostAfterPip(g); },
        [&](int g, const Controller& c) { tab.onNativeSurfaceFirstFrame(g, c); },
    };
    tab.mutableFields().controller = playing;
    const int overtaken = tab.beginPlayerStart();
    const int current = tab.beginPlayerStart();
    const Shown before = Shown::of(tab);
    const player::PlaybackMirrorState mirrorsBefore = tab.mirrorState();
    changes = 0;
    for (const auto& step : steps) step(overtaken, playing);
    // The controller rows with the current generation but another controller.
    tab.onPlayerStopped(current, other);
    tab.onQualityListResolved(current, other, kVariants, kVariants[0]);
    tab.onNativeSurfaceFirstFrame(current, other);
    // A closing tab is no longer shown.
    tab.mutableFields().isClosing = true;
    for (const auto& step : steps) step(current, playing);
    EXPECT_EQ(Shown::of(tab), before);
    EXPECT_EQ(tab.mirrorState().currentSourceUrl, mirrorsBefore.currentSourceUrl);
    EXPECT_EQ(tab.mirrorState().triedMirrors, mirrorsBefore.triedMirrors);
    EXPECT_FALSE(ServerMirrors::instance().isPlayerMirrorCoolingDown(2));
    EXPECT_EQ(changes, 0);
}

TEST_F(AnimeWatchTabStartStatesTest, TheStartNotesItsSourcesAndTheOpenedMirror) {
    const int generation = tab.beginPlayerStart();
    tab.noteStartSources(generation, QStringLiteral("https://p1.test:8443/s.m3u8"),
                         QStringLiteral("https://p2.test/720.m3u8"));
    EXPECT_EQ(tab.mirrorState().currentSourceUrl, QStringLiteral("https://p2.test/720.m3u8"));
    EXPECT_EQ(tab.mirrorState().triedMirrors, (QSet<int>{1, 2}));
    tab.noteOpenFailure(generation, QStringLiteral("https://p2.test/720.m3u8"));
    EXPECT_TRUE(ServerMirrors::instance().isPlayerMirrorCoolingDown(2));
    tab.onControllerOpened(generation, fakeController(), {}, std::nullopt, QStringLiteral("https://p2.test/720.m3u8"));
    EXPECT_FALSE(ServerMirrors::instance().isPlayerMirrorCoolingDown(2));
}

TEST_F(AnimeWatchTabStartStatesTest, AskingForTheVoicePlayerOnATitleWithoutItsLink) {
    tab.setAnime(title(false));
    changes = 0;
    tab.setChosenPlayer(player::voicePlayerLabel());
    EXPECT_TRUE(tab.isVoicePlayerChosen());
    EXPECT_EQ(tab.fields().playerError, QStringLiteral("Плеер озвучек недоступен для этого тайтла"));
    EXPECT_EQ(changes, 1);
}

TEST(AnimeWatchTabStateVoiceSelection, ReadsThePanelsChoice) {
    KodikTranslation translation;
    translation.id = QStringLiteral("610");
    const player::VoicePlayerRequest selection = AnimeWatchTabState::voiceSelectionFrom(QVariantMap{
        {"playerUrl", "https://kodik.test/e3"},
        {"translation", QVariant::fromValue(translation)},
        {"season", 2},
        {"episode", "3"},
        {"startOver", true},
    });
    EXPECT_EQ(selection.playerUrl, QStringLiteral("https://kodik.test/e3"));
    ASSERT_TRUE(selection.translation);
    EXPECT_EQ(selection.translation->id, QStringLiteral("610"));
    EXPECT_EQ(selection.season, 2);
    EXPECT_EQ(selection.episode, 3);
    EXPECT_TRUE(selection.startOver);
    const player::VoicePlayerRequest empty = AnimeWatchTabState::voiceSelectionFrom(QVariantMap{{"translation", 5}});
    EXPECT_FALSE(empty.translation);
    EXPECT_FALSE(empty.episode);
}

// The voice-over route through the tab, on a guest's stored progress.
class AnimeWatchTabStateVoiceRouteTest : public test::ScopedStoreTestBase<KodikWatchProgressStore> {
protected:
    void SetUp() override {
        ScopedStoreTestBase::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        player::setVoicePlayerLauncher([this](player::VoicePlayerArgs args) -> Task<void> {
            log << QStringLiteral("show");
            shown.push_back(std::move(args));
            co_return;
        });
        AnimeWatchTabHooks::instance().saveProgressOnce = [this](AnimeWatchTabState&) -> Task<void> {
            log << QStringLiteral("save");
            co_return;
        };
        AnimeWatchTabHooks::instance().watchPresence = [this](AnimeWatchTabState&, bool active) {
            log << (active ? QStringLiteral("presence on") : QStringLiteral("presence off"));
        };
    }
    void TearDown() override {
        player::setVoicePlayerLauncher({});
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        ScopedStoreTestBase::TearDown();
    }

    void storeProgress(qint64 seconds) {
        KodikWatchProgressStore::ProgressUpdate update;
        update.animeId = 42;
        update.positionSeconds = seconds;
        update.durationSeconds = 1400;
        update.episode = 4;
        update.iframeUrl = QStringLiteral("https://kodik.test/e4");
        update.storageSnapshot = QStringLiteral("{\"at\":%1}").arg(seconds);
        test::runTask(store().saveProgress(update));
    }
    std::optional<KodikWatchProgress> storedEntry() {
        return KodikWatchProgressStore::readEntry(*prefs(), 42, QStringLiteral("guest"));
    }

    QStringList log;
    std::vector<player::VoicePlayerArgs> shown;
};

TEST_F(AnimeWatchTabStateVoiceRouteTest, StopsTheInternalPlayerAndConsumesTheResetMarkOnce) {
    AnimeWatchTabState tab;
    tab.setAnime(title(true));
    const auto playing = fakeController();
    tab.mutableFields().controller = playing;
    tab.mutableFields().playerError = QStringLiteral("old");
    storeProgress(300);
    const QString snapshotBeforeReset = storedEntry()->windowsStorageSnapshot;
    put(player::voicePlayerResetKey(42), PreferenceValue(true));
    const int before = tab.fields().loadGeneration;
    tab.supervisor().startPeriodicSave(playing, before);
    tab.supervisor().startStallWatchdog(playing, before, QStringLiteral("https://p.test/1.m3u8"));
    ASSERT_TRUE(tab.supervisor().isPeriodicSaveRunning() && tab.supervisor().isWatchdogRunning());

    player::VoicePlayerRequest selection;
    selection.episode = 4;
    // The tab shows the cleared progress before the page opens.
    QObject::connect(&tab, &AnimeWatchTabState::changed, [&] {
        if (!log.contains(QStringLiteral("show")) && !storedEntry()) log << QStringLiteral("rebuilt without progress");
    });
    test::runTask(tab.openVoiceOverPlayer(selection));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(log, (QStringList{"save", "rebuilt without progress", "presence on", "show", "presence off"}));
    EXPECT_GT(tab.fields().loadGeneration, before);
    EXPECT_FALSE(tab.fields().controller);
    EXPECT_FALSE(tab.fields().playerError);
    EXPECT_EQ(playing->count(FakeVideoController::Op::Pause), 1);
    EXPECT_FALSE(tab.supervisor().isPeriodicSaveRunning()) << "the internal playback's saves end";
    EXPECT_FALSE(tab.supervisor().isWatchdogRunning());
    test::spinUntil([&] { return playing->isDisposed(); });
    EXPECT_TRUE(shown[0].startFromBeginning);
    EXPECT_EQ(shown[0].startPositionSeconds, 0);
    EXPECT_EQ(shown[0].animeId, 42);
    EXPECT_EQ(shown[0].episode, 4);
    EXPECT_EQ(shown[0].posterUrl, QStringLiteral("https://img.test/poster.png"));
    EXPECT_EQ(shown[0].storageSnapshot, snapshotBeforeReset) << "the title's entry as it was before the reset";
    EXPECT_FALSE(value(player::voicePlayerResetKey(42)));

    // Without a resume entry the stored progress gives the page its storage, not a position.
    storeProgress(200);
    ASSERT_TRUE(storedEntry());
    test::runTask(tab.openVoiceOverPlayer(selection));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[1].startFromBeginning);
    EXPECT_EQ(shown[1].startPositionSeconds, 0);
    EXPECT_EQ(shown[1].playerUrl, QStringLiteral("//kodik.test/serial/42"));
    EXPECT_EQ(shown[1].storageSnapshot, storedEntry()->windowsStorageSnapshot);

    // The mark is gone, so the entry the panel resumes from is resumed.
    selection.resumeEntry = storedEntry();
    test::runTask(tab.openVoiceOverPlayer(selection));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[2].startFromBeginning);
    EXPECT_EQ(shown[2].startPositionSeconds, 200);
    EXPECT_EQ(shown[2].playerUrl, QStringLiteral("https://kodik.test/e4"));
}

TEST_F(AnimeWatchTabStateVoiceRouteTest, ATitleWithoutAnyVoiceLinkShowsTheUnavailableText) {
    AnimeWatchTabState tab;
    tab.setAnime(title(false));
    const auto playing = fakeController();
    tab.mutableFields().controller = playing;
    // A resume entry's own link does not make the player available.
    storeProgress(300);
    player::VoicePlayerRequest resuming;
    resuming.episode = 4;
    resuming.resumeEntry = storedEntry();
    ASSERT_TRUE(resuming.resumeEntry && !resuming.resumeEntry->iframeUrl.isEmpty());
    for (const player::VoicePlayerRequest& selection : {player::VoicePlayerRequest{}, resuming}) {
        tab.mutableFields().playerError.reset();
        test::runTask(tab.openVoiceOverPlayer(selection));
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(tab.fields().playerError, player::voicePlayerUnavailableText());
        // The internal player is left alone.
        EXPECT_EQ(tab.fields().controller, Controller(playing));
        EXPECT_EQ(playing->count(FakeVideoController::Op::Pause), 0);
    }
}

}  // namespace
}  // namespace quorvinel::watch
