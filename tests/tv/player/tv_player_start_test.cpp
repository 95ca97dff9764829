// The TV player's state and episode start: the initial episode, the first
// frame start, stale starts, the source cache, start positions, the
// failure texts and the fallbacks to a lower quality and other mirrors.
#include "core/texts/translate.h"
#include "tv_player_test_fixture.h"

namespace quorvinel::tv::testing {
namespace {

TEST_F(TvPlayerStateTest, TheFirstFrameStartsTheRequestedEpisodeAfterOneAdBreak) {
    open(title(3, true), 2, 40);
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    EXPECT_EQ(screen->currentIndex(), 1);  // source index 2 is the second playable episode
    EXPECT_EQ(adBreaks, 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/media/ep2/master.m3u8"))) << opened[0].toStdString();
    EXPECT_EQ(current()->commandsOf(FakeVideoController::Op::SeekTo).at(0).argument.toLongLong(), 40'000'000);
    EXPECT_EQ(current()->count(FakeVideoController::Op::Play), 1);
    EXPECT_TRUE(screen->playing());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sourceIndex, 2);
    EXPECT_EQ(records[0].seconds, 40);
    EXPECT_TRUE(wakeLock.isHeld());
}

TEST_F(TvPlayerStateTest, WithoutARequestedEpisodeTheRecentlyViewedEntryDecides) {
    struct Case {
        std::optional<int> startSeconds;
        bool withEntry;
        int expectedIndex;
        qint64 expectedSeek;  // 0: no seek
    };
    const Case cases[] = {{std::nullopt, true, 2, 75}, {30, true, 2, 30}, {std::nullopt, false, 0, 12}};
    for (const Case& c : cases) {
        recent.clear();
        if (c.withEntry) {
            RecentlyViewedEntry other;
            other.postId = 5;
            other.title = QStringLiteral("Другой");
            RecentlyViewedEntry entry;
            entry.postId = 77;
            entry.title = QStringLiteral("Тайтл");
            entry.episodeArrayIndex = 2;
            entry.episodeTitle = QStringLiteral("3 серия");
            entry.episodeIndex = 3;
            recent = {other, entry};
        }
        resumeAt = 75;
        stored = {{0, 12}};
        made.clear();
        open(title(4), std::nullopt, c.startSeconds);
        ASSERT_TRUE(runUntil([&] { return playingNow(); }));
        EXPECT_EQ(screen->currentIndex(), c.expectedIndex);
        const auto seeks = current()->commandsOf(FakeVideoController::Op::SeekTo);
        ASSERT_EQ(seeks.size(), 1u);
        EXPECT_EQ(seeks[0].argument.toLongLong(), c.expectedSeek * 1'000'000);
    }
}

TEST_F(TvPlayerStateTest, OnlyTrailersShowTheNoEpisodesTextAndStartNothing) {
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.episodes = {{"Трейлер", mirrorUrl(0, "/media/trailers/a.m3u8")}, {"1 серия", mirrorUrl(0, "/trailers/b")}};
    open(AnimeDetails(fields));
    settle(500ms);
    EXPECT_EQ(screen->errorText(), QStringLiteral("Для этого тайтла пока нет доступных серий для TV-плеера."));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(adBreaks, 0);
}

TEST_F(TvPlayerStateTest, ANewerStartMakesTheOlderOneStaleAndItsPlayerIsReleased) {
    open(title(3));
    hangOpens = true;
    ASSERT_TRUE(runUntil([&] { return opened.size() == 1; }));
    // The second start overtakes the first, which is still opening.
    hangOpens = false;
    std::optional<bool> second;
    launch([&]() -> Task<void> { second = co_await screen->_startEpisode(2, true); });
    ASSERT_TRUE(runUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(*second);
    openGate.complete();
    settle();
    // The second start's player came first; the stale one's went at once.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->isDisposed());
    EXPECT_TRUE(made[1]->isDisposed());
    EXPECT_EQ(screen->controller(), made[0]);
    EXPECT_EQ(screen->currentIndex(), 2);
    EXPECT_FALSE(screen->loading());
}

TEST_F(TvPlayerStateTest, TheScreenClosingDuringAStartReleasesWhatTheStartMade) {
    open(title(2));
    hangOpens = true;
    ASSERT_TRUE(runUntil([&] { return opened.size() == 1; }));
    screen->dispose();
    openGate.complete();
    settle();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->isDisposed());
    EXPECT_FALSE(player::NativePlayerChannel::instance().hasOwner(screen->channelOwnerKey()));
}

TEST_F(TvPlayerStateTest, AResolvedSourceIsReusedFor25SecondsThenResolvedAgain) {
    open(title(2));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    ASSERT_EQ(resolution->probes.size(), 1);  // the prefetch during the ad break
    EXPECT_EQ(drive(screen->_startEpisode(0, true)), std::optional<bool>(true));
    EXPECT_EQ(resolution->probes.size(), 1);
    clock.advance(26s);
    EXPECT_EQ(drive(screen->_startEpisode(0, true)), std::optional<bool>(true));
    EXPECT_EQ(resolution->probes.size(), 2);
}

TEST_F(TvPlayerStateTest, StartPositionsFollowTheExplicitValueThenStoredProgress) {
    duration = 100s;
    stored = {{1, 50}, {2, 500}};
    open(title(3));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    struct Case {
        int index;
        std::optional<int> explicitSeconds;
        std::optional<qint64> seekMicros;
    };
    const Case cases[] = {
        {1, 0, std::nullopt},            // the countdown's start from 0
        {1, std::nullopt, 50'000'000},   // stored progress
        {1, -5, std::nullopt},           // negative counts as 0
        {2, std::nullopt, 96'800'000},   // past the end: 3.2 s before it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drive(screen->_startEpisode(c.index, true, c.explicitSeconds)), std::optional<bool>(true));
        const auto seeks = current()->commandsOf(FakeVideoController::Op::SeekTo);
        if (c.seekMicros) {
            ASSERT_EQ(seeks.size(), 1u);
            EXPECT_EQ(seeks[0].argument.toLongLong(), *c.seekMicros);
        } else {
            EXPECT_TRUE(seeks.empty());
        }
    }
}

TEST_F(TvPlayerStateTest, StartFailuresShowTheirTexts) {
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.episodes = {{"1 серия", "  "}, {"2 серия", mirrorUrl(0, "/media/ep2/master.m3u8")}, {"3 серия", "::bad"}};
    open(AnimeDetails(fields), 1);
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));

    EXPECT_EQ(drive(screen->_startEpisode(0, true)), std::optional<bool>(false));
    EXPECT_EQ(screen->errorText(), QStringLiteral("Не удалось подготовить ссылку на видео для выбранной серии."));
    EXPECT_FALSE(screen->loading());

    EXPECT_EQ(drive(screen->_startEpisode(2, true)), std::optional<bool>(false));
    EXPECT_EQ(screen->errorText(), QStringLiteral("Неподдерживаемый адрес видео"));

    EXPECT_EQ(TvBuiltInPlayerScreenState::_startErrorText(std::make_exception_ptr(
                  TimeoutException(QStringLiteral("Встроенный TV-плеер слишком долго запускается на этом устройстве.")))),
              QStringLiteral("Встроенный TV-плеер слишком долго запускается на этом устройстве."));
    EXPECT_EQ(TvBuiltInPlayerScreenState::_startErrorText(std::make_exception_ptr(MessageException(QStringLiteral(" ")))),
              QStringLiteral("Не удалось запустить встроенный TV-плеер на этом Android TV."));
}

TEST_F(TvPlayerStateTest, LinksOutsideHttpNeverReachThePlayer) {
    const QString links[] = {QStringLiteral("file:///home/demo/video.mp4"), QStringLiteral("udp://127.0.0.1:1234"),
                             QStringLiteral("fd://3")};
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.episodes = {{"1 серия", mirrorUrl(0, "/media/ep1/master.m3u8")}};
    for (const QString& link : links) fields.episodes << AnimeEpisodeLink{QStringLiteral("серия"), link};
    open(AnimeDetails(fields), 0);
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    for (int index = 1; index <= 3; ++index) {
        opened.clear();
        EXPECT_EQ(drive(screen->_startEpisode(index, true)), std::optional<bool>(false)) << index;
        EXPECT_EQ(screen->errorText(), QStringLiteral("Неподдерживаемый адрес видео")) << index;
        EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    }
}

TEST_F(TvPlayerStateTest, AProbeWalkingPastAStallingMirrorIsWaitedFor) {
    // The preferred mirror used up its 5 s; the next one answered.
    resolution->probeTime = 8s;
    resolution->probeServes = 1;
    open(title(1));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    ASSERT_EQ(opened.size(), 1) << opened.join(u' ').toStdString();
    EXPECT_TRUE(opened[0].startsWith(ServerMirrors::playerMirrorBase(1))) << opened[0].toStdString();
}

TEST_F(TvPlayerStateTest, AFailedQualityFallsBackLowerAtTheSamePositionThenToOtherMirrors) {
    resolution->optionsOf.insert(QStringLiteral("/media/ep1/master.m3u8"), ladderOn(0, "/media/ep1"));
    failingUrls = {QStringLiteral("/media/ep1/1080.m3u8")};
    open(title(2), 0, 42);
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/1080.m3u8")));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/720.m3u8")));
    EXPECT_EQ(screen->selectedQuality()->label, QStringLiteral("720p"));
    EXPECT_EQ(lastTvQualityKey(), QStringLiteral("720"));
    EXPECT_EQ(current()->commandsOf(FakeVideoController::Op::SeekTo).at(0).argument.toLongLong(), 42'000'000);

    // Every quality failing on mirror 0: one lower quality, then mirror 1.
    setLastTvQualityKey({});
    failingUrls = {ServerMirrors::playerMirrorBase(0)};
    resolution->optionsOf.insert(QStringLiteral("/media/ep2/master.m3u8"), ladderOn(0, "/media/ep2"));
    opened.clear();
    EXPECT_EQ(drive(screen->_startEpisode(1, true)), std::optional<bool>(true));
    ASSERT_EQ(opened.size(), 3) << opened.join(u' ').toStdString();
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/720.m3u8")));
    EXPECT_TRUE(opened[2].startsWith(ServerMirrors::playerMirrorBase(1))) << opened[2].toStdString();
    EXPECT_EQ(screen->controller(), made.back());
    EXPECT_FALSE(screen->hasError());
}

TEST_F(TvPlayerStateTest, WhenEveryFallbackFailsTheFirstFailureShowsAndNoFallbackChains) {
    failingUrls = {QStringLiteral("/media/")};
    open(title(1));
    ASSERT_TRUE(runUntil([&] { return !screen->loading() && screen->hasError(); }));
    // One open on the preferred mirror, then one per other mirror: none twice.
    EXPECT_GE(opened.size(), 2);
    QSet<int> mirrors;
    for (const QString& url : opened) mirrors.insert(ServerMirrors::mirrorIndexOf(url).value_or(-1));
    EXPECT_EQ(mirrors.size(), opened.size()) << opened.join(u' ').toStdString();
    EXPECT_EQ(screen->errorText(), QStringLiteral("HTTP error 404"));
    EXPECT_FALSE(screen->controller());
}

TEST_F(TvPlayerStateTest, APlayerErrorRestartsLowerAtItsPositionAndErrorsDuringTheRestartAreIgnored) {
    resolution->optionsOf.insert(QStringLiteral("/media/ep1/master.m3u8"), ladderOn(0, "/media/ep1"));
    open(title(2));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    FakeVideoController* first = current();
    first->setPosition(std::chrono::seconds(61));
    hangOpens = true;
    first->setError(QStringLiteral("demuxer failed"));
    ASSERT_TRUE(runUntil([&] { return opened.size() == 2; }));
    first->setError(QStringLiteral("again"));  // the old player is out of the picture
    hangOpens = false;
    openGate.complete();
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/720.m3u8")));
    EXPECT_EQ(current()->commandsOf(FakeVideoController::Op::SeekTo).at(0).argument.toLongLong(), 61'000'000);
}

TEST_F(TvPlayerStateTest, TheNativeChannelAnswersTheInterstitialOnly) {
    open(title(1));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    auto& channel = player::NativePlayerChannel::instance();
    const int before = adBreaks;
    EXPECT_EQ(drive(channel.dispatch(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch"), {})),
              std::optional<QVariant>(true));
    EXPECT_EQ(adBreaks, before + 1);
    failAdBreak = true;
    EXPECT_EQ(drive(channel.dispatch(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch"), {})),
              std::optional<QVariant>(false));

    std::optional<QString> failure;
    launch([&]() -> Task<void> {
        try {
            (void)co_await channel.dispatch(QStringLiteral("openSomething"), {});
        } catch (const MethodChannelError& error) {
            failure = error.message();
        }
    });
    ASSERT_TRUE(runUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(*failure, QStringLiteral("Method openSomething is not implemented"));

    // An unmounted screen answers false.
    EXPECT_EQ(drive(screen->_onNativeCall(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch"), {})),
              std::optional<QVariant>(false));
    screen->dispose();
    EXPECT_EQ(drive(screen->_onNativeCall(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch"), {})),
              std::optional<QVariant>(false));
}

TEST_F(TvPlayerStateTest, NativeModeOffAndroidPlaysInTheApp) {
    TvPlayerServices s = services();
    s.playerMode = [] { return QStringLiteral("native"); };
    screen = std::make_unique<TvBuiltInPlayerScreenState>();
    screen->setServices(s);
    screen->setAnime(title(1));
    screen->initialize();
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(TvPlayerStateTest, TheWakeLockFollowsPlaybackAndTheAppLifecycle) {
    open(title(1));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    settle();
    EXPECT_TRUE(wakeLock.isHeld());
    screen->_onAppLifecycleChanged(AppLifecycleState::Paused);
    settle();
    EXPECT_FALSE(wakeLock.isHeld());
    screen->_onAppLifecycleChanged(AppLifecycleState::Resumed);
    settle();
    EXPECT_TRUE(wakeLock.isHeld());

    drive(screen->_togglePlayPause());  // paused
    screen->_onAppLifecycleChanged(AppLifecycleState::Paused);
    screen->_onAppLifecycleChanged(AppLifecycleState::Resumed);
    settle();
    EXPECT_FALSE(wakeLock.isHeld());
}

TEST_F(TvPlayerStateTest, ControlsHideOnlyInFullScreen) {
    open(title(1));
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    screen->_showControls();
    settle(7s);
    EXPECT_TRUE(screen->controlsVisible());
    screen->setFullscreen(true);
    settle(5900ms);
    EXPECT_TRUE(screen->controlsVisible());
    settle(200ms);
    EXPECT_FALSE(screen->controlsVisible());
}

}  // namespace
}  // namespace quorvinel::tv::testing
