// The actions behind the room's controls on the fake clock: the leader's
// seek and speed, every member's volume and mute, the follower's re-sync,
// the leader's auto-next (the chip and near the end), the page's episode
// reports, and the checks after the page says it is ready.

#include "watch_room_voice_fixture.h"

#include "support/fake_video_controller.h"

#include <limits>

namespace quorvinel {
namespace {

using RoomControls = WatchRoomScreenVoiceTest;

TEST_F(RoomControls, OnlyTheLeaderSeeksAndTheSeekIsRepeated) {
    signIn(1);
    enter(40, true);
    commands.clear();
    state->seekTo(100);
    state->setRoomSpeed(1.5);
    settle(500ms);
    EXPECT_TRUE(commands.isEmpty()) << "a follower neither seeks nor sets the speed";
    EXPECT_TRUE(pushes.isEmpty());

    signIn(2);
    const auto start = now();
    state->seekTo(100);
    settle(500ms);
    QList<std::chrono::milliseconds> seeks;
    for (const Command& c : commands) {
        if (c.method == "seek") {
            EXPECT_DOUBLE_EQ(*c.value, 100);
            seeks << c.at - start;
        }
    }
    EXPECT_EQ(seeks, (QList<std::chrono::milliseconds>{0ms, 140ms, 360ms}));
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "seek");
    EXPECT_EQ(pushes[0].second.position, 100.0);

    commands.clear();
    state->setRoomSpeed(1.5);
    EXPECT_EQ(methods(), QStringList{"speed"});
    EXPECT_EQ(commands[0].value, 1.5);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].first, "speed");
    EXPECT_EQ(pushes[1].second.speed, 1.5);
}

TEST_F(RoomControls, VolumeReachesThePlayerOnlyAfterTheLastChange) {
    signIn(1);
    enter(40, true);
    state->setVolume(0.8);
    settle(20ms);
    state->setVolume(0.6);
    settle(20ms);
    EXPECT_DOUBLE_EQ(state->volume(), 0.6);
    EXPECT_DOUBLE_EQ(state->playerVolume(), 1.0) << "nothing applied while changes come within 32 ms";
    settle(20ms);
    EXPECT_DOUBLE_EQ(state->playerVolume(), 0.6);
    state->setVolume(7);
    settle(40ms);
    EXPECT_DOUBLE_EQ(state->playerVolume(), 1.0) << "clamped";

    // Mute remembers the volume; a drag to 0 leaves the last audible one.
    state->setVolume(0.3);
    state->toggleMute();
    EXPECT_DOUBLE_EQ(state->volume(), 0);
    state->toggleMute();
    EXPECT_DOUBLE_EQ(state->volume(), 0.3);
    for (const double v : {0.2, 0.05, 0.0}) state->setVolume(v);
    state->toggleMute();
    EXPECT_DOUBLE_EQ(state->volume(), 0.05);

    // The page's own report is shown and taken as applied.
    page("kodik_player_volume_change", {{"volume", 0.4}});
    EXPECT_DOUBLE_EQ(state->volume(), 0.4);
    EXPECT_DOUBLE_EQ(state->playerVolume(), 0.4);
}

TEST_F(RoomControls, AFollowerRestoresSyncOutsideAHold) {
    signIn(1);
    enter(40, true);
    settle(100ms);
    commands.clear();
    state->restoreSync();
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands[0].method, "seek");
    EXPECT_NEAR(*commands[0].value, 40.1, 0.05);
    EXPECT_EQ(commands[1].method, "speed");
    EXPECT_EQ(commands[2].method, "play");
    EXPECT_EQ(state->kodikPlayRequested, true);
    settle(1000ms);
    EXPECT_EQ(methods().count("play"), 3) << "again after 380 ms and 900 ms";

    state->startAdHold(QStringLiteral("ad_event"), true, *state->room());
    commands.clear();
    state->restoreSync();
    settle(1000ms);
    EXPECT_FALSE(methods().contains("seek")) << "the ad plays on";

    // A hold that begins while the seek is on its way leaves the page to the ad.
    state->clearAdHold();
    commands.clear();
    Completer<void> seekDelivered;
    state->kodikController()->setCommandSinkForTesting(
        [&](QString method, std::optional<double> seconds, std::optional<double> speed, std::optional<double>) {
            commands << Command{method, seconds ? seconds : speed, now()};
            return method == u"seek" ? seekDelivered.task() : Task<void>::ready();
        });
    state->restoreSync();
    EXPECT_EQ(methods(), QStringList{"seek"}) << "the speed waits for the seek";
    state->startAdHold(QStringLiteral("ad_event"), true, *state->room());
    seekDelivered.complete();
    settle(1000ms);
    EXPECT_EQ(methods(), QStringList{"seek"});

    signIn(2);
    state->clearAdHold();
    commands.clear();
    state->restoreSync();
    EXPECT_TRUE(commands.isEmpty()) << "the leader is the room's course";
}

TEST_F(RoomControls, AutoNextFromTheChipAndNearTheEnd) {
    signIn(2);
    enter(1430, true);
    state->toggleAutoNext();
    settle(0ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "autonext");
    EXPECT_EQ(pushes[0].second.autoNextEnabled, false) << "the room's flag was on";

    // Near the end the page's report moves the room on, once while it switches.
    int nextCalls = 0;
    state->hooks().nextEpisode = [&](bool keepPlaying) {
        EXPECT_TRUE(keepPlaying);
        ++nextCalls;
        state->episodeSwitching = true;
    };
    state->kodikPosition = 1436;
    page("kodik_player_time_update", {{"time", 1437}, {"duration", 1440}});
    EXPECT_EQ(nextCalls, 0) << "3 s before the end";
    settle(1000ms);
    page("kodik_player_time_update", {{"time", 1438.6}, {"duration", 1440}});
    EXPECT_EQ(nextCalls, 1);
    settle(1000ms);
    page("kodik_player_time_update", {{"time", 1439.6}, {"duration", 1440}});
    EXPECT_EQ(nextCalls, 1);
}

TEST_F(RoomControls, TheStatePushOfTimeReportsIsTwoSecondsApart) {
    signIn(2);
    enter(10, true);
    settle(3s);
    QList<std::chrono::milliseconds> at;
    state->hooks().controlWatchRoom = [&](QString action, QString, qint64, WatchRoomControlValues) {
        EXPECT_EQ(action, "state");
        at << now();
        return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
    };
    state->kodikPosition = 13;
    for (int i = 1; i <= 9; ++i) {
        page("kodik_player_time_update", {{"time", 13 + 0.7 * i}});
        settle(700ms);
    }
    ASSERT_GE(at.size(), 2);
    for (qsizetype i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 2000ms);
    EXPECT_LE(at.last() - at.first(), 7000ms);
}

TEST_F(RoomControls, TheReadyChecksReadTheRoomAgain) {
    signIn(1);
    enter(40, true);
    commands.clear();
    page("watch_room_kodik_ready");
    settle(500ms);
    // The hold that began meanwhile keeps the page where the ad is.
    state->startAdHold(QStringLiteral("ad_event"), true, *state->room());
    commands.clear();
    settle(800ms);
    EXPECT_FALSE(methods().contains("play"));
}

TEST_F(RoomControls, APlayReportDuringAHoldKeepsTheResumeState) {
    signIn(1);
    enter(40, true);
    state->startAdHold(QStringLiteral("ad_event"), false, *state->room());
    page("kodik_player_play");
    EXPECT_EQ(state->kodikPlayRequested, false) << "the ad plays, the room resumes paused";
}

TEST_F(RoomControls, AnInternalPlayerIsLaidOutEightTimesAndTakesTheVolume) {
    signIn(1);
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(24min));
    state->setInternalControllerForTesting(controller);
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    state->applyRoomState(
        {WatchRoom::fromJson(Json{{"room_id", "r2"}, {"player_type", "internal"}, {"creator_id", 2}, {"version", 1}}),
         {},
         std::nullopt});
    settle(2s);
    const int generation = state->playerGeneration();
    state->onWindowMetricsChanged();
    EXPECT_EQ(state->playerGeneration(), generation + 1) << "at once";
    settle(250ms);
    EXPECT_EQ(state->playerGeneration(), generation + 3) << "after 240 ms, and the first tick at 180 ms";
    settle(1000ms);
    EXPECT_EQ(state->playerGeneration(), generation + 8);
    settle(1000ms);
    EXPECT_EQ(state->playerGeneration(), generation + 8);

    state->setVolume(0.5);
    state->setVolume(0.25);
    settle(50ms);
    const auto volumes = controller->commandsOf(test::FakeVideoController::Op::SetVolume);
    ASSERT_EQ(volumes.size(), 1) << "only the last change reaches the player";
    EXPECT_DOUBLE_EQ(volumes[0].argument.toDouble(), 0.25);
}

TEST_F(RoomControls, BubblesShowTheFourNewestForFourSecondsAfterTheLast) {
    signIn(1);
    enter(40, true);
    const auto said = [](qint64 id) {
        WatchRoomMessage message;
        message.id = id;
        message.userId = 3;
        message.userName = QStringLiteral("guest");
        message.text = QString::number(id);
        return message;
    };
    const auto shownIds = [&] {
        QStringList out;
        for (const QVariant& row : state->floatingRows()) out << row.toMap().value("text").toString();
        return out;
    };
    state->showFloatingMessages({said(5), said(2), said(7)});
    settle(3s);
    state->showFloatingMessages({said(4), said(9), said(1), said(8)});
    EXPECT_EQ(shownIds(), (QStringList{"5", "7", "8", "9"}));
    settle(3900ms);
    EXPECT_EQ(shownIds().size(), 4) << "4 s after the last arrival, not the first";
    settle(200ms);
    EXPECT_TRUE(shownIds().isEmpty());
}

class RoomEpisodeReports : public WatchRoomScreenVoiceTest {
protected:
    void SetUp() override {
        WatchRoomScreenVoiceTest::SetUp();
        qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001");
        state->hooks().prefetchVoiceOptions = {};
        state->hooks().requestVoiceOptions = [](qint64, bool, QString, qint64) {
            WatchRoomTranslationOption option = WatchRoomTranslationOption::fromJson(Json::parse(
                R"({"translation_id":"610","title":"Студия Стенд","episode_count":12,
                    "source_url":"https://kodik-player.invalid/serial/1/h/720p","is_current":true})"));
            return Task<QList<WatchRoomTranslationOption>>::fromValue(QList<WatchRoomTranslationOption>{option});
        };
    }
    void enterAt(qint64 index) {
        Json room{{"room_id", "r1"},       {"player_type", "voice"}, {"creator_id", 2},
                  {"is_playing", true},    {"position", 300},        {"episode_index", index},
                  {"source_url", "https://kodik-player.invalid/serial/1/h/720p?episode=3"},
                  {"voice_translation_id", "610"}, {"voice_translation_title", "Студия Стенд"},
                  {"version", ++version},  {"updated_at_ms", clock::nowMs()}};
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
        settle(100ms);
    }
};

TEST_F(RoomEpisodeReports, TheLeadersPageMovesTheRoomOnceIn8Seconds) {
    signIn(2);
    enterAt(2);
    pushes.clear();
    page("kodik_player_current_episode", {{"episode", 5}});
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].second.episodeIndex, 4);
    EXPECT_TRUE(state->episodeSwitching);
    page("kodik_player_current_episode", {{"episode", 7}});
    settle(100ms);
    EXPECT_EQ(pushes.size(), 1) << "a report for another episode right after a switch is late";
    settle(4s);
    EXPECT_FALSE(state->episodeSwitching) << "4 s after the switch finished";

    // The room's own episode with a new voice-over is sent as "voice"; the
    // same voice and a generic title are not.
    enterAt(4);
    settle(8s);
    pushes.clear();
    page("kodik_player_current_episode", {{"episode", 5}, {"translation", {{"id", 610}, {"title", "Kodik"}}}});
    page("kodik_player_current_episode", {{"episode", 5}, {"translation", {{"id", 610}, {"title", "Студия Стенд"}}}});
    settle(100ms);
    EXPECT_TRUE(pushes.isEmpty());
    page("kodik_player_current_episode", {{"episode", 5}, {"translation", {{"id", 611}, {"title", "Субтитры"}}}});
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "voice");
    EXPECT_EQ(pushes[0].second.voiceTranslationId, "611");
    EXPECT_EQ(pushes[0].second.voiceTranslationTitle, "Субтитры");
}

}  // namespace
}  // namespace quorvinel
