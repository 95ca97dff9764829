// A voice room's playback on its Kodik page: the ad hold as a timeline, the
// leader's toggle and resume, the leader's start and the follower's step, on
// the fake clock with the page's commands and the server calls recorded.

#include "core/errors.h"
#include "core/session/in_memory_secure_store.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "watch_room_voice_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/fresh_services.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

TEST_F(WatchRoomScreenVoiceTest, AFollowersAdHoldStopsItsStepsUntilTheEvidenceRunsOut) {
    signIn(1);
    enter(40, true);
    state->kodikPosition = 40;
    state->kodikPlayRequested = true;
    settle(1s);
    commands.clear();

    page("kodik_player_ad_start", {{"source", "iframe_dom"}, {"active", true}});
    EXPECT_TRUE(state->adHoldActive);
    EXPECT_EQ(state->holdReason, "ad_event");
    EXPECT_TRUE(state->holdHasLocalEvidence);
    EXPECT_EQ(state->holdCheckInterval(), 3600ms);
    EXPECT_TRUE(reports.isEmpty()) << "only the leader reports";
    // The room moves on meanwhile: no step while the hold lasts.
    enter(55, true, "seek");
    settle(1s);
    EXPECT_TRUE(commands.isEmpty());

    // Heartbeats keep the evidence fresh; the check after 3.6 s keeps the hold.
    page("kodik_player_ad_start", {{"source", "iframe_dom_heartbeat"}, {"heartbeat", true}});
    settle(1s);
    page("kodik_player_ad_start", {{"source", "iframe_dom_heartbeat"}, {"heartbeat", true}});
    settle(1700ms);  // 3.7 s in: evidence 1.7 s old
    EXPECT_TRUE(state->adHoldActive);
    settle(3600ms);  // the next check: evidence 5.3 s old
    EXPECT_FALSE(state->adHoldActive);
    EXPECT_TRUE(state->holdReason.isEmpty());
    settle(1s);
    // Released, the follower is put on the room at once (a forced step).
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.first().method, "seek");
    EXPECT_TRUE(methods().contains("play"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(WatchRoomScreenVoiceTest, TheLeaderReportsAHoldAtMostOncePer900msAndItsRelease) {
    signIn(2);
    enter(40, true);
    state->kodikPosition = 40;
    state->kodikPlayRequested = true;
    settle(1s);
    commands.clear();

    for (int i = 0; i < 6; ++i) {
        page("kodik_player_ad_start", {{"source", "iframe_dom"}, {"active", true}});
        settle(300ms);
    }
    // Starts at 0, 0.3, 0.6, 0.9, 1.2, 1.5 s: reports at 0 and 1.2 s.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].hold && reports[0].resumePlaying);
    EXPECT_DOUBLE_EQ(reports[0].position, 40);
    EXPECT_EQ(reports[1].at - reports[0].at, 1200ms);
    for (int i = 0; i < 6; ++i) {
        page("kodik_player_ad_start", {{"source", "iframe_dom_heartbeat"}, {"heartbeat", true}});
        settle(500ms);
    }
    EXPECT_EQ(reports.size(), 2) << "heartbeats refresh the hold without a report";
    EXPECT_TRUE(pushes.isEmpty()) << "no state push for the voice player during a hold";

    page("kodik_player_ad_end", {{"source", "iframe_dom"}, {"active", false}});
    EXPECT_FALSE(state->adHoldActive);
    settle(1s);
    ASSERT_EQ(reports.size(), 3);
    EXPECT_FALSE(reports[2].hold);
    EXPECT_TRUE(reports[2].resumePlaying);
    // Put back: seek, 90 ms, speed, play.
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(methods().mid(0, 3), (QStringList{"seek", "speed", "play"}));
    EXPECT_EQ(commands[1].at - commands[0].at, 90ms);
}

TEST_F(WatchRoomScreenVoiceTest, AHoldNothingEndsGoesAfter75sAndAServerHoldWhileFresh) {
    signIn(2);
    enter(40, true);
    state->kodikPlayRequested = true;
    page("kodik_player_ad_start", {{"source", "iframe_dom"}});
    for (int i = 0; i < 150 && state->adHoldActive; ++i) {
        page("kodik_player_ad_start", {{"heartbeat", true}});
        settle(500ms);
    }
    EXPECT_FALSE(state->adHoldActive);
    EXPECT_NEAR(double(now().count()), 75'000, 600) << "the cap, counted from the hold's start";

    // A follower on a server hold: kept while the hold's update is at most 7 s old.
    state.reset();
    SetUp();
    signIn(1);
    enter(40, true, "ad_hold");
    ASSERT_TRUE(state->adHoldActive);
    EXPECT_EQ(state->holdReason, "server_ad_hold");
    EXPECT_FALSE(state->holdHasLocalEvidence);
    EXPECT_EQ(state->holdCheckInterval(), 3000ms);
    settle(6100ms);
    EXPECT_TRUE(state->adHoldActive) << "fresh at 3 and 6 s";
    settle(3000ms);
    EXPECT_FALSE(state->adHoldActive);
}

TEST_F(WatchRoomScreenVoiceTest, OnlyTheSignedInLeaderTogglesAndAPlayResumesWhereTheRoomIs) {
    // Nobody signed in, then a follower: nothing moves, nothing is sent.
    enter(0, false);
    settle(1s);
    commands.clear();
    state->togglePlayback();
    signIn(1);
    state->togglePlayback();
    runTask(state->sendRoomControl(QStringLiteral("seek"), {}));
    settle(2s);
    EXPECT_TRUE(pushes.isEmpty());
    EXPECT_TRUE(commands.isEmpty());

    // The leader of a room paused at 0 s: play at 0, no seek.
    signIn(2);
    enter(0, false);
    commands.clear();
    state->togglePlayback();
    settle(2s);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "play");
    EXPECT_EQ(pushes[0].second.position, 0.0);
    EXPECT_EQ(pushes[0].second.isPlaying, true);
    EXPECT_FALSE(methods().contains("seek"));
    EXPECT_TRUE(methods().contains("play"));

    // Pause, then a player that started over at 0 while the room stood at 95 s.
    state->togglePlayback();
    settle(100ms);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].first, "pause");
    EXPECT_EQ(pushes[1].second.isPlaying, false);
    enter(95, false);
    state->kodikPosition = 0;
    commands.clear();
    const auto start = now();
    state->togglePlayback();
    settle(2s);
    ASSERT_EQ(pushes.size(), 3);
    EXPECT_NEAR(*pushes[2].second.position, 95, 1e-9);
    QList<std::chrono::milliseconds> seeks;
    for (const Command& command : commands) {
        if (command.method == "seek") {
            seeks << command.at - start;
            EXPECT_NEAR(*command.value, 95, 1e-9);
        }
    }
    EXPECT_EQ(seeks, (QList<std::chrono::milliseconds>{0ms, 350ms, 850ms, 1540ms}))
        << "then again 260, 760 and 1,450 ms after the 90 ms wait";
}

TEST_F(WatchRoomScreenVoiceTest, APausePressedRightAfterAResumingPlayStaysAPause) {
    // The room stands at 95 s and the leader's page restarted at 0: play
    // seeks, waits 90 ms, plays, and seeks again after 260, 760 and 1,450 ms.
    // A pause pressed at any of these moments leaves page and room paused.
    const struct {
        const char* when;
        std::chrono::milliseconds pauseAfter;
    } cases[] = {
        {"while the resume still waits", 40ms},
        {"between the first and the second re-seek", 400ms},
        {"before the last re-seek", 1000ms},
    };
    for (const auto& c : cases) {
        state.reset();
        pushes.clear();
        commands.clear();
        SetUp();
        signIn(2);
        enter(95, false);
        state->kodikPosition = 0;
        commands.clear();
        state->togglePlayback();
        settle(c.pauseAfter);
        state->togglePlayback();
        settle(3s);

        if (pushes.isEmpty()) {
            ADD_FAILURE() << c.when << ": nothing was pushed";
            continue;
        }
        EXPECT_EQ(pushes.last().first, "pause") << c.when;
        EXPECT_EQ(pushes.last().second.isPlaying, false) << c.when;
        qsizetype pauses = 0;
        for (const auto& push : pushes) pauses += push.first == "pause" ? 1 : 0;
        EXPECT_EQ(pauses, 1) << c.when;
        const QStringList sent = methods();
        const qsizetype pause = sent.lastIndexOf("pause");
        EXPECT_GE(pause, 0) << c.when;
        const QStringList after = sent.mid(pause + 1);
        EXPECT_TRUE(after.isEmpty()) << c.when << ": the page was moved after the pause: " << after.join(u' ').toStdString();
        EXPECT_EQ(state->kodikPlayRequested, std::optional<bool>(false)) << c.when;
    }
}

TEST_F(WatchRoomScreenVoiceTest, TheLeadersStartAndTheFollowersStep) {
    signIn(2);
    enter(0.4, false);
    state->leaderPlayAt = clock::steadyNow();
    settle(3s);
    commands.clear();
    runTask(state->startVoiceAsLeader(*state->room()));
    EXPECT_EQ(methods(), (QStringList{"speed", "play"})) << "no seek at 0.4 s; a play 3 s ago wins";

    // A follower: a rate changed 0.5 s ago is left alone on a plain state.
    state.reset();
    SetUp();
    signIn(1);
    enter(30, true);
    settle(1s);
    state->kodikPosition = 30;
    state->kodikSpeed = 1.0;
    state->kodikPlayRequested = true;
    state->lastSpeedApplyAt = clock::steadyNow() - 500ms;
    commands.clear();
    WatchRoomScreenState::VoiceStep step;
    step.room = *state->room();
    step.action = "state";
    step.expected = 30;
    step.rateChanged = true;
    step.speedRecentlyChanged = true;
    step.targetRate = 1.08;
    runTask(state->applyVoiceStep(step));
    EXPECT_TRUE(commands.isEmpty());
    step.action = "speed";
    runTask(state->applyVoiceStep(step));
    EXPECT_EQ(methods(), QStringList{"speed"});
    EXPECT_DOUBLE_EQ(state->kodikSpeed, 1.08);

    // A follower 20 s behind a playing room jumps; 6 s behind it only speeds up.
    commands.clear();
    const double live = state->liveRoomPosition(*state->room());
    state->kodikPosition = live - 20;
    state->appliedRoomVersion = 0;
    state->applyVoiceState(*state->room(), false);
    settle(100ms);
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.first().method, "seek");
    EXPECT_NEAR(*commands.first().value, live, 0.2);
    commands.clear();
    settle(1s);
    commands.clear();
    state->kodikPosition = state->liveRoomPosition(*state->room()) - 6;
    state->lastSpeedApplyAt.reset();
    state->applyVoiceState(*state->room(), false);
    settle(100ms);
    EXPECT_FALSE(methods().contains("seek"));
    ASSERT_TRUE(methods().contains("speed"));
    EXPECT_GT(state->kodikSpeed, 1.0);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

class WatchRoomEpisodeSwitchTest : public WatchRoomScreenVoiceTest {
protected:
    void SetUp() override {
        qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001");
        WatchRoomScreenVoiceTest::SetUp();
        state->hooks().prefetchVoiceOptions = {};
        state->hooks().requestVoiceOptions = [](qint64, bool, QString, qint64) {
            WatchRoomTranslationOption option = WatchRoomTranslationOption::fromJson(Json::parse(
                R"({"translation_id":"610","title":"Студия Стенд","episode_count":12,
                    "source_url":"https://kodik-player.invalid/serial/1/h/720p","is_current":true})"));
            return Task<QList<WatchRoomTranslationOption>>::fromValue(QList<WatchRoomTranslationOption>{option});
        };
    }
    void enterAt(qint64 index, bool playing) {
        Json room{{"room_id", "r1"},        {"player_type", "voice"},   {"creator_id", 2}, {"post_id", 1001},
                  {"is_playing", playing},  {"position", 300},          {"episode_index", index},
                  {"source_url", "https://kodik-player.invalid/serial/1/h/720p?episode=2"},
                  {"voice_translation_id", "610"}, {"version", ++version}, {"updated_at_ms", clock::nowMs()}};
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
        settle(100ms);
    }
};

TEST_F(WatchRoomEpisodeSwitchTest, NextAndChosenEpisodesOfAVoiceRoom) {
    signIn(2);
    enterAt(1, true);
    EXPECT_EQ(state->episodeCount(*state->room()), 12) << "from the voice options";
    EXPECT_EQ(state->kodikPlayerLink(),
              "https://kodik-player.invalid/serial/1/h/720p?episode=2&uid=qv0001&hide_selectors=true&translations=false"
              "&hide_controls=true&controls=false&player_controls=false&hide_buttons=true&hide_play_button=true"
              "&play_button=false&hide_share=true&hide_share_button=true&share=false&only_season=true&autoplay=1"
              "&overlay=false&poster=false&only_translations=610")
        << state->kodikPlayerLink().toStdString();
    state->playNextEpisode(true);
    state->playNextEpisode(true);
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1) << "a second press while the switch settles does nothing";
    const WatchRoomControlValues& next = pushes[0].second;
    EXPECT_EQ(pushes[0].first, "next_episode");
    EXPECT_EQ(next.episodeIndex, 2);
    EXPECT_EQ(next.isPlaying, true);
    EXPECT_EQ(next.position, 0.0);
    EXPECT_EQ(next.voiceTranslationId, "610");
    EXPECT_EQ(next.voiceTranslationTitle, "Студия Стенд");
    EXPECT_EQ(next.qualityLabel, "Авто");
    EXPECT_EQ(next.episodeTitle, "3 серия");
    EXPECT_TRUE(next.kodikUrl.contains("&episode=3")) << next.kodikUrl.toStdString();
    EXPECT_EQ(next.sourceUrl, next.kodikUrl);
    EXPECT_TRUE(state->episodeSwitching);
    EXPECT_EQ(state->voiceSwitchIndex, 2) << state->voiceSwitchIndex.value_or(-1);
    settle(3800ms);  // 3.9 s after the switch ended
    EXPECT_TRUE(state->episodeSwitching);
    settle(200ms);
    EXPECT_FALSE(state->episodeSwitching);

    // The picker's choice keeps the room paused and pauses the page.
    commands.clear();
    runTask(state->switchEpisode(5, false));
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].first, "episode");
    EXPECT_EQ(pushes[1].second.isPlaying, false);
    EXPECT_EQ(pushes[1].second.episodeIndex, 5);
    EXPECT_TRUE(methods().contains("pause"));

    // Out of range, the last episode, or a follower: nothing is sent.
    runTask(state->switchEpisode(-1, true));
    runTask(state->switchEpisode(12, true));
    enterAt(11, true);
    runTask(state->nextEpisodeSwitch(true));
    signIn(1);
    enterAt(3, true);
    runTask(state->switchEpisode(4, true));
    EXPECT_EQ(pushes.size(), 2);
}

// The leader's own controls of a playing room: a pick from the episode list
// starts the new episode paused for everybody, the previous-episode arrow
// keeps it playing.
TEST_F(WatchRoomEpisodeSwitchTest, TheListsChoiceWaitsWhileTheArrowKeepsPlaying) {
    signIn(2);
    struct Case {
        const char* control;
        std::function<void()> press;
        qint64 index;
        const char* method;
        bool playing;
    };
    // The arrow first: the list's pause is this device's play state after it.
    for (const Case& c : {Case{"the previous arrow", [this] { state->previousEpisode(); }, 2, "next_episode", true},
                          Case{"the episode list", [this] { state->chooseEpisode(5); }, 5, "episode", false}}) {
        settle(4100ms);  // the last case's switch guard lapses
        enterAt(3, true);
        pushes.clear();
        c.press();
        settle(100ms);
        ASSERT_EQ(pushes.size(), 1) << c.control;
        EXPECT_EQ(pushes[0].first, c.method) << c.control;
        EXPECT_EQ(pushes[0].second.episodeIndex, c.index) << c.control;
        EXPECT_EQ(pushes[0].second.isPlaying, c.playing) << c.control;
    }
}

TEST_F(WatchRoomEpisodeSwitchTest, AFailedControlShowsNothingAndWaitsForTheNextPoll) {
    signIn(2);
    enterAt(1, true);
    for (const char* failure : {"offline", "Комната закрыта", "Комната не найдена"}) {
        state->hooks().controlWatchRoom = [failure](QString, QString, qint64, WatchRoomControlValues) {
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException(failure)));
        };
        runTask(state->sendRoomControl(QStringLiteral("seek"), {}));
        EXPECT_FALSE(state->hasError()) << failure;
    }
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(WatchRoomScreenVoiceTest, ThePlayersReportsMoveTheLeadersRoomAndKeepAFollowerOnIt) {
    signIn(2);
    enter(40, true);
    state->kodikPlayRequested = true;
    page("kodik_player_duration_update", Json("1440,5"));
    EXPECT_DOUBLE_EQ(state->kodikDuration, 1440.5);

    // Time reports: steady playback is seen, "state" goes at most every 2 s.
    page("kodik_player_time_update", Json(40));
    settle(1s);
    page("kodik_player_time_update", Json{{"time", 41.0}});
    EXPECT_TRUE(state->lastNaturalAdvanceAt.has_value());
    settle(1100ms);
    page("kodik_player_time_update", Json("42"));
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[0].first, "state");
    EXPECT_EQ(pushes[0].second.position, 40.0);
    EXPECT_EQ(pushes[1].second.position, 42.0);
    EXPECT_EQ(pushes[1].second.duration, 1440.5);

    // A pause 2 s after the leader's play is the player settling: played again, not pushed
    // (a page just ready explains it; no preroll hold).
    state->pageReadyAt = clock::steadyNow();
    state->leaderPlayAt = clock::steadyNow();
    settle(2s);
    commands.clear();
    page("kodik_player_pause", Json{{"time", 42}});
    EXPECT_EQ(pushes.size(), 2);
    EXPECT_EQ(methods(), QStringList{"play"});
    settle(3s);
    page("kodik_player_pause", Json{{"time", 42}});
    ASSERT_EQ(pushes.size(), 3);
    EXPECT_EQ(pushes[2].first, "pause");
    EXPECT_EQ(pushes[2].second.isPlaying, false);
    page("kodik_player_play");
    page("kodik_player_speed_change", Json{{"speed", 1.5}});
    ASSERT_EQ(pushes.size(), 5);
    EXPECT_EQ(pushes[3].first, "play");
    EXPECT_EQ(pushes[3].second.isPlaying, true);
    EXPECT_EQ(pushes[4].first, "speed");
    EXPECT_EQ(pushes[4].second.speed, 1.5);

    // During a hold the ad's clock moves nothing.
    page("kodik_player_ad_start", {{"source", "iframe_dom"}});
    const double held = state->holdPosition;
    page("kodik_player_time_update", Json(3));
    EXPECT_DOUBLE_EQ(state->kodikPosition, held);
    EXPECT_EQ(pushes.size(), 5);
}

TEST_F(WatchRoomScreenVoiceTest, AFollowersPageStaysPausedWithAPausedRoomAndPlaysWithAPlayingOne) {
    signIn(1);
    enter(40, false);
    settle(1s);
    commands.clear();
    page("kodik_player_play");
    EXPECT_EQ(methods(), QStringList{"pause"}) << "a paused room's page is paused again";
    commands.clear();
    page("kodik_player_time_update", Json(50));
    EXPECT_EQ(methods(), (QStringList{"seek", "pause"})) << "10 s off a paused room";
    EXPECT_NEAR(*commands.first().value, 40, 1e-9);
    commands.clear();
    page("kodik_player_time_update", Json(41.5));
    EXPECT_EQ(methods(), QStringList{"pause"}) << "within 2.2 s: no seek";
    EXPECT_TRUE(pushes.isEmpty());

    enter(41.5, true);
    settle(1s);
    state->kodikPlayRequested = false;
    commands.clear();
    page("kodik_player_time_update", Json(42.5));
    EXPECT_EQ(methods(), QStringList{"play"});
    EXPECT_TRUE(pushes.isEmpty()) << "a follower never pushes";
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(WatchRoomScreenVoiceTest, AnInternalRoomsToggleSendsThePlayersPositionAndNoSpeed) {
    signIn(2);
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::seconds(75);
    controller->publishNow(value);
    state->setInternalControllerForTesting(controller);
    state->applyRoomState(
        {WatchRoom::fromJson(Json::parse(R"({"room_id":"r2","creator_id":2,"player_type":"internal"})")), {}, std::nullopt});
    state->togglePlayback();
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "play");
    EXPECT_EQ(pushes[0].second.isPlaying, true);
    EXPECT_EQ(pushes[0].second.position, 75.0);
    EXPECT_EQ(pushes[0].second.duration, 24.0 * 60);
    EXPECT_FALSE(pushes[0].second.speed.has_value());
    EXPECT_TRUE(commands.isEmpty()) << "the Kodik page is not the internal room's player";
    state->togglePlayback();
    settle(100ms);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].first, "pause");
    EXPECT_EQ(pushes[1].second.isPlaying, false);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(WatchRoomScreenVoiceTest, AReadyPageIsPutOnTheRoomByTheLeaderAndAgainLaterForAFollower) {
    signIn(1);
    enter(60, true);
    settle(2s);
    commands.clear();
    const auto start = now();
    page("watch_room_kodik_ready", nullptr);
    settle(1500ms);
    QList<std::chrono::milliseconds> seeks, plays;
    for (const Command& command : commands) {
        if (command.method == "seek") seeks << command.at - start;
        if (command.method == "play") plays << command.at - start;
    }
    ASSERT_EQ(seeks.size(), 2) << "forced at once and after 420 ms";
    EXPECT_EQ(seeks[0], 0ms);
    EXPECT_EQ(seeks[1], 420ms);
    EXPECT_TRUE(plays.contains(1100ms)) << "and a play after 1.1 s";
    EXPECT_TRUE(pushes.isEmpty());

    // The leader's own page: its start, once, and no follower re-checks.
    state.reset();
    SetUp();
    signIn(2);
    enter(60, true);
    settle(2s);
    commands.clear();
    page("watch_room_kodik_ready", nullptr);
    settle(1500ms);
    EXPECT_EQ(methods().mid(0, 3), (QStringList{"seek", "speed", "play"}));
    EXPECT_EQ(methods().count("speed"), 1);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(WatchRoomScreenVoiceTest, AnInternalRoomsSwitchRunsAnAdBreakEachTimeAndSendsItsLink) {
    signIn(2);
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    int adBreaks = 0;
    WatchRoomInternalPlayer::Services services;
    services.showAdBreak = [&adBreaks]() -> Task<void> {
        ++adBreaks;
        co_return;
    };
    services.lookupTitle = [](qint64 id) -> Task<std::optional<AnimeDetails>> {
        co_return AnimeDetails::fromJson(Json::parse(QStringLiteral(R"({"id":%1,"title":"Ветер","episodes":[
            {"title":"Пролог","link":"https://video.stand-in.invalid/1001/e1.mp4"},
            {"title":"Дорога","link":"https://video.stand-in.invalid/1001/e2.mp4"}]})").arg(id).toStdString()));
    };
    state->setInternalPlayerServices(std::move(services));
    const WatchRoom room = WatchRoom::fromJson(Json::parse(
        R"({"room_id":"r3","creator_id":2,"post_id":1001,"player_type":"internal","auto_next_enabled":false,
            "episode_url":"https://video.stand-in.invalid/1001/e1.mp4","kodik_url":"https://kodik-player.invalid/serial/9"})"));
    state->applyRoomState({room, {}, std::nullopt});
    runTask(state->internalPlayer()->loadTitleRecord(room));
    ASSERT_TRUE(state->titleRecordOf());
    EXPECT_EQ(state->episodeCount(room), 2);

    runTask(state->switchEpisode(1, true));
    ASSERT_EQ(pushes.size(), 1);
    const WatchRoomControlValues& sent = pushes[0].second;
    EXPECT_EQ(pushes[0].first, "next_episode");
    EXPECT_EQ(sent.playerType, WatchRoomPlayerType::Internal);
    EXPECT_EQ(sent.episodeTitle, "Дорога");
    EXPECT_EQ(sent.episodeUrl, "https://video.stand-in.invalid/1001/e2.mp4");
    EXPECT_EQ(sent.sourceUrl, sent.episodeUrl);
    EXPECT_EQ(sent.qualityUrl, sent.episodeUrl);
    EXPECT_EQ(sent.qualityLabel, "Авто");
    EXPECT_EQ(sent.autoNextEnabled, false);
    EXPECT_EQ(adBreaks, 1);
    runTask(state->switchEpisode(1, false));
    EXPECT_EQ(adBreaks, 2) << "every switch of the leader's, to an episode seen before too";
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].first, "episode");
    EXPECT_EQ(pushes[1].second.isPlaying, false);
    runTask(state->switchEpisode(2, true));
    EXPECT_EQ(pushes.size(), 2) << "past the title's episodes";
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

// Each time report of a playing room's page, from a known local position.
TEST_F(WatchRoomScreenVoiceTest, TimeReportsThatLookLikeARestartOrAJumpBack) {
    struct Case {
        const char* name;
        bool leads;
        double roomAt;
        bool roomPlaying;
        const char* lastAction;
        bool pageJustReady;
        bool adSeen;
        double report;
        const char* hold;  // the hold it starts, "" for none
        double positionAfter;
        std::optional<double> seekTo;
    };
    const Case cases[] = {
        {"a restart far behind a playing room holds it", false, 40, true, "state", false, false, 0.5,
         "time_update_reset", 40, std::nullopt},
        {"a page just ready explains it: a follower is put back", false, 40, true, "state", true, false, 0.5, "", 40,
         40},
        {"an ad seen holds even a ready page", true, 40, true, "state", true, true, 0.5, "time_update_reset", 40,
         std::nullopt},
        {"a seek to the start is taken", false, 1, true, "seek", false, false, 0.5, "", 0.5, std::nullopt},
        {"8 s back in the film is not taken", false, 100, true, "state", false, false, 85, "", 100, 100},
        {"the leader is not sought", true, 100, true, "state", false, false, 85, "", 100, std::nullopt},
        {"a step forward is taken", false, 40, true, "state", false, false, 41, "", 41, std::nullopt},
        {"a paused room and page: the report is the position", false, 40, false, "state", false, false, 0.5, "",
         0.5, 40},
    };
    for (const Case& c : cases) {
        startOver();
        signIn(c.leads ? 2 : 1);
        enter(c.roomAt, c.roomPlaying, c.lastAction);
        state->kodikPosition = c.roomAt;
        state->maxKodikPosition = c.roomAt;
        state->kodikPlayRequested = c.roomPlaying;
        state->lastTimeReportAt.reset();
        if (c.pageJustReady) state->pageReadyAt = clock::steadyNow();
        if (c.adSeen) state->lastAdEvidenceAt = clock::steadyNow();
        commands.clear();
        page("kodik_player_time_update", Json{{"time", c.report}});
        EXPECT_EQ(state->holdReason, c.hold) << c.name;
        EXPECT_EQ(state->adHoldActive, *c.hold != 0) << c.name;
        EXPECT_NEAR(state->kodikPosition, c.positionAfter, 0.01) << c.name;
        std::optional<double> sought;
        for (const Command& command : commands) {
            if (command.method == "seek") sought = command.value;
        }
        EXPECT_EQ(sought.has_value(), c.seekTo.has_value()) << c.name;
        if (sought && c.seekTo) EXPECT_NEAR(*sought, *c.seekTo, 0.01) << c.name;
    }
}

TEST_F(WatchRoomScreenVoiceTest, AHoldEndsWhenTheFilmsClockReachesItAndAPrerollPauseHolds) {
    signIn(1);
    enter(40, true);
    state->kodikPosition = 40;
    state->kodikPlayRequested = true;
    settle(1s);
    page("kodik_player_ad_start", {{"source", "iframe_dom"}});
    ASSERT_TRUE(state->adHoldActive);
    page("kodik_player_time_update", Json(5));
    EXPECT_EQ(state->holdReason, "ad_event") << "the ad's own clock keeps the page's reason and its window";
    EXPECT_TRUE(state->holdHasLocalEvidence);
    EXPECT_DOUBLE_EQ(state->kodikPosition, state->holdPosition);
    settle(1s);
    page("kodik_player_time_update", Json(40));
    EXPECT_TRUE(state->adHoldActive) << "the ad was seen 1 s ago";
    settle(2s);
    page("kodik_player_time_update", Json(39));
    EXPECT_FALSE(state->adHoldActive) << "back at the hold's position, the ad 3 s gone";

    // A pause nobody asked for in a playing room: a preroll, held at where the room is.
    enter(60, true);
    settle(1s);
    page("kodik_player_pause");
    EXPECT_EQ(state->holdReason, "pause_during_preroll");
    EXPECT_NEAR(state->holdPosition, 61, 0.01) << "the room 1 s on";
    EXPECT_TRUE(state->playingBeforeHold);
    state->clearAdHold();

    // The leader's own pause is no preroll: it is pushed.
    signIn(2);
    enter(60, true);
    state->pageReadyAt.reset();
    state->leaderPauseAt = clock::steadyNow();
    page("kodik_player_pause");
    EXPECT_FALSE(state->adHoldActive);
    ASSERT_FALSE(pushes.isEmpty());
    EXPECT_EQ(pushes.last().first, "pause");
}

// A follower's hold the server started, and the page's clock under it.
TEST_F(WatchRoomScreenVoiceTest, APagesOwnAdClockUnderAServerHoldMakesItTheMembersOwn) {
    struct Case {
        const char* name;
        double report;
        bool stillHeld;
        const char* reason;
        bool local;
    };
    const Case cases[] = {
        {"near the hold, not yet there: nothing changes", 37.5, true, "server_ad_hold", false},
        {"the page started over: its own ad runs the hold", 0.5, true, "local_ad_clock", true},
        {"3 s behind: still the ad's clock", 36.5, true, "local_ad_clock", true},
    };
    for (const Case& c : cases) {
        startOver();
        signIn(1);
        enter(40, true, "ad_hold");
        ASSERT_TRUE(state->adHoldActive) << c.name;
        ASSERT_EQ(state->holdReason, "server_ad_hold") << c.name;
        ASSERT_NEAR(state->holdPosition, 40, 0.01) << c.name;
        page("kodik_player_time_update", Json(c.report));
        EXPECT_EQ(state->adHoldActive, c.stillHeld) << c.name;
        EXPECT_EQ(state->holdReason, c.reason) << c.name;
        EXPECT_EQ(state->holdHasLocalEvidence, c.local) << c.name;
    }

    // The leader's release ends a server hold, never one this page's ad runs.
    enter(40, true, "ad_release");
    EXPECT_TRUE(state->adHoldActive) << "this member's own ad still plays";
}

// A preroll restart of a page last known paused while the room plays: the
// room goes on after the ad.
TEST_F(WatchRoomScreenVoiceTest, AResetHoldResumesARoomThatPlays) {
    struct Case {
        bool leads;
        std::optional<bool> pagePlaying;
    };
    const Case cases[] = {{true, false}, {true, std::nullopt}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        startOver();
        signIn(c.leads ? 2 : 1);
        enter(40, true);
        state->kodikPosition = 40;
        state->maxKodikPosition = 40;
        state->kodikPlayRequested = c.pagePlaying;
        page("kodik_player_time_update", Json{{"time", 0.4}});
        ASSERT_EQ(state->holdReason, "time_update_reset") << c.leads;
        EXPECT_TRUE(state->playingBeforeHold) << c.leads << " " << c.pagePlaying.value_or(-1);
        if (c.leads) {
            ASSERT_FALSE(reports.isEmpty());
            EXPECT_TRUE(reports.last().resumePlaying) << "the server is told the room plays on";
        }
    }
}

TEST_F(WatchRoomScreenVoiceTest, ThePagesTapsVolumeAndMessagesBeforeAnyRoom) {
    int reveals = 0;
    int toggles = 0;
    state->hooks().revealControls = [&] { ++reveals; };
    state->hooks().togglePlayback = [&] { ++toggles; };
    // Before a room is known nothing moves and nothing is sent.
    for (const char* key : {"watch_room_kodik_ready", "kodik_player_time_update", "kodik_player_play",
                            "kodik_player_pause", "kodik_player_ad_start", "watch_room_center_toggle",
                            "kodik_player_current_episode"})
        page(key, Json{{"time", std::nan("")}});
    settle(2s);
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(pushes.isEmpty());
    EXPECT_EQ(reveals + toggles, 0);

    struct Case {
        const char* key;
        bool leads;
        int reveals;
        int toggles;
    };
    for (const Case c : {Case{"watch_room_center_toggle", true, 1, 1}, Case{"watch_room_center_toggle", false, 1, 0},
                         Case{"watch_room_surface_tap", true, 1, 0}, Case{"watch_room_surface_tap", false, 1, 0}}) {
        signIn(c.leads ? 2 : 1);
        enter(10, false);
        reveals = toggles = 0;
        page(c.key);
        EXPECT_EQ(reveals, c.reveals) << c.key << c.leads;
        EXPECT_EQ(toggles, c.toggles) << c.key << c.leads;
    }

    page("kodik_player_volume_change", Json{{"volume", 0.4}, {"muted", false}});
    EXPECT_DOUBLE_EQ(state->volume(), 0.4);
    page("kodik_player_volume_change", Json{{"volume", 0.4}, {"muted", true}});
    EXPECT_DOUBLE_EQ(state->volume(), 0);
    EXPECT_DOUBLE_EQ(state->lastAudibleVolume, 0.4);
    page("kodik_player_volume_change", Json{{"volume", 7}});
    EXPECT_DOUBLE_EQ(state->volume(), 1) << "a volume above 1 is 1";
}

TEST_F(WatchRoomEpisodeSwitchTest, ThePagesEpisodeReportsAndTheGuardAfterAChoice) {
    signIn(2);
    enterAt(1, true);
    state->kodikPosition = 300;
    // A report of the room's own episode and voice-over repeats it: nothing.
    page("kodik_player_current_episode", Json{{"episode", 2}, {"translation", {{"id", 610}}}});
    settle(100ms);
    EXPECT_TRUE(pushes.isEmpty());
    // Another voice-over on the page: pushed as "voice".
    page("kodik_player_current_episode",
         Json{{"episode", 2}, {"translation", {{"id", 777}, {"title", "Другая"}}},
              {"link", "https://kodik-player.invalid/serial/1/h/720p"}});
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "voice");
    EXPECT_EQ(pushes[0].second.episodeIndex, 1);
    EXPECT_EQ(pushes[0].second.voiceTranslationId, "777");
    EXPECT_EQ(pushes[0].second.voiceTranslationTitle, "Другая");
    EXPECT_TRUE(pushes[0].second.kodikUrl.contains("only_translations=777")) << pushes[0].second.kodikUrl.toStdString();
    EXPECT_EQ(pushes[0].second.position, 300.0);

    // The page moved on to another episode by itself: the room switches.
    page("kodik_player_current_episode", Json{{"episode", 4}});
    settle(100ms);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[1].second.episodeIndex, 3);

    // Within 8 s of a chosen episode the page's late reports are ignored.
    runTask(state->switchEpisode(6, false));
    ASSERT_EQ(pushes.size(), 3);
    page("kodik_player_current_episode", Json{{"episode", 2}});
    page("kodik_player_current_episode", Json{{"episode", 2}, {"link", "https://kodik-player.invalid/serial/1/h/720p"}});
    settle(7s);
    EXPECT_EQ(pushes.size(), 3);
    // A follower's page reports nothing to the room.
    signIn(1);
    settle(2s);
    page("kodik_player_current_episode", Json{{"episode", 9}});
    settle(100ms);
    EXPECT_EQ(pushes.size(), 3);
}

// A room whose voice-over is named only by its link's "only_translations".
TEST_F(WatchRoomEpisodeSwitchTest, AnEpisodeReportWithoutAnIdKeepsTheVoiceOfTheRoomsLink) {
    signIn(2);
    Json room{{"room_id", "r1"},       {"player_type", "voice"}, {"creator_id", 2}, {"post_id", 1001},
              {"is_playing", true},    {"position", 300},        {"episode_index", 1},
              {"source_url", "https://kodik-player.invalid/serial/1/h/720p?episode=2&only_translations=610"},
              {"voice_translation_title", "Студия"}, {"version", ++version}, {"updated_at_ms", clock::nowMs()}};
    state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
    settle(100ms);
    // The same voice told by its title alone repeats the room: nothing.
    page("kodik_player_current_episode", Json{{"episode", 2}, {"translation_title", "Студия"}});
    settle(100ms);
    EXPECT_TRUE(pushes.isEmpty());
    // A new link of the page keeps the room's voice-over.
    page("kodik_player_current_episode",
         Json{{"episode", 2}, {"translation_title", "Студия"}, {"link", "https://kodik-player.invalid/serial/1/h/1080p"}});
    settle(100ms);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].first, "voice");
    EXPECT_EQ(pushes[0].second.voiceTranslationId, "610");
    EXPECT_TRUE(pushes[0].second.kodikUrl.contains("only_translations=610")) << pushes[0].second.kodikUrl.toStdString();
}

TEST_F(WatchRoomScreenVoiceTest, TheDriftOverlayRedrawsOnlyForAChangeWorthSeeing) {
    struct Step {
        double drift;
        bool force;
        std::chrono::milliseconds after;
        bool redraw;
        double shown;
    };
    const Step steps[] = {
        {0.5, false, 0ms, false, 0},     // below 0.8 s counts as 0
        {2.0, false, 0ms, true, 2.0},    // the first redraw
        {2.1, false, 100ms, false, 2.1},  // under 0.15 s: stored
        {3.0, false, 100ms, false, 3.0},  // a change, but drawn 0.2 s ago
        {5.2, false, 100ms, true, 5.2},   // rises to 5 s
        {4.5, false, 100ms, false, 4.5},  // not below 4.2 s yet
        {4.1, false, 100ms, true, 4.1},   // falls below 4.2 s from 5 s or more
        {3.0, false, 3100ms, true, 3.0},  // the last redraw is 3 s old
        {2.0, true, 100ms, true, 2.0},    // forced
        {2.05, true, 100ms, true, 2.05},   // forced: shown even under 0.15 s
        {2.1, false, 100ms, false, 2.1},   // unforced and under 0.15 s: stored
    };
    int index = 0;
    for (const Step& step : steps) {
        settle(step.after);
        const int before = state->driftRedraws();
        state->showDrift(step.drift, step.force);
        EXPECT_EQ(state->driftRedraws() > before, step.redraw) << "step " << index;
        EXPECT_DOUBLE_EQ(state->followerDrift(), step.shown) << "step " << index;
        ++index;
    }
}

TEST_F(WatchRoomScreenVoiceTest, AnInternalRoomsNewEpisodeOwesAFollowerItsAdBreakOnce) {
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    const auto apply = [&](qint64 index, const char* type = "internal") {
        Json room{{"room_id", "r4"}, {"creator_id", 2}, {"player_type", type}, {"episode_index", index},
                  {"source_url", "https://video.stand-in.invalid/1001/e" + std::to_string(index + 1) + ".mp4"},
                  {"version", ++version}};
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
    };
    signIn(1);
    apply(0);
    EXPECT_FALSE(state->pendingAdBreakKey()) << "joining is no episode change";
    apply(1);
    EXPECT_EQ(state->pendingAdBreakKey().value_or(""), "r4|1|https://video.stand-in.invalid/1001/e2.mp4");
    apply(1);
    EXPECT_TRUE(state->pendingAdBreakKey()) << "the same episode keeps what is owed";
    apply(1, "voice");
    EXPECT_FALSE(state->pendingAdBreakKey()) << "a voice room owes no ad break";

    // The creator's own switch already showed the break.
    signIn(2);
    apply(1);
    state->currentEpisodeKey = "r4|2|https://video.stand-in.invalid/1001/e3.mp4";
    apply(2);
    EXPECT_FALSE(state->pendingAdBreakKey());
    EXPECT_TRUE(state->internalPlayer()->adBreakKeys().contains(*state->currentEpisodeKey));
    apply(3);
    EXPECT_TRUE(state->pendingAdBreakKey()) << "a switch made elsewhere is owed";
}

}  // namespace
}  // namespace quorvinel
