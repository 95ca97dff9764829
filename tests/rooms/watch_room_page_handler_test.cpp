// The room screen's handling of its voice page's messages, the follower's
// tap on the player and the overlay's timers, on the fake clock.

#include "watch_room_voice_fixture.h"

namespace quorvinel {
namespace {

using PageHandler = WatchRoomScreenVoiceTest;

TEST_F(PageHandler, AReadyMessageMentioningAPrerollIsReadinessNotAnAd) {
    signIn(1);
    enter(40, true);
    commands.clear();
    page("watch_room_kodik_ready", {{"note", "preroll"}, {"stage", "ad_start"}});
    EXPECT_FALSE(state->adHoldActive);
    settle(1000ms);
    const qsizetype before = methods().count("play");
    settle(150ms);  // the play re-check at 1100 ms
    EXPECT_EQ(methods().count("play"), before + 1);
}

TEST_F(PageHandler, AdWordsStartAndEndAHoldByWholeNames) {
    signIn(1);
    enter(40, true);
    state->kodikPosition = 40;
    state->kodikPlayRequested = true;
    page("kodik_player_preroll", "pre-roll");
    ASSERT_TRUE(state->adHoldActive);
    EXPECT_EQ(state->holdReason, "ad_event");
    page("kodik_player_ad_end", {{"source", "preroll_dom"}});
    EXPECT_FALSE(state->adHoldActive) << "the end is asked for before the start";
    page("kodik_player_loaded", "preroll");
    EXPECT_FALSE(state->adHoldActive);
}

TEST_F(PageHandler, AFollowersTapCatchesUpAndPlaysWithReChecks) {
    signIn(1);
    enter(40, true);
    settle(100ms);
    commands.clear();
    state->onPlayerSurfaceTap();
    ASSERT_GE(commands.size(), 2);
    EXPECT_EQ(commands[0].method, "seek");
    EXPECT_NEAR(*commands[0].value, 40.1, 0.05);
    EXPECT_EQ(commands[1].method, "play");
    settle(1100ms);
    EXPECT_EQ(methods().count("play"), 3) << "again after 380 ms and 1000 ms";

    // Playback that moved naturally within 5 s: the tap only shows the controls.
    state->kodikPosition = 41;
    page("kodik_player_time_update", {{"time", 41.5}});
    settle(500ms);
    page("kodik_player_time_update", {{"time", 42.0}});
    commands.clear();
    state->onPlayerSurfaceTap();
    EXPECT_FALSE(methods().contains("seek"));
}

TEST_F(PageHandler, ALeadersTapDoesNotMoveThePage) {
    signIn(2);
    enter(40, true);
    commands.clear();
    state->onPlayerSurfaceTap();
    EXPECT_FALSE(methods().contains("seek"));
    EXPECT_TRUE(state->controlsVisible());
}

TEST_F(PageHandler, VolumeReportsWithTextsAndMuteFlags) {
    signIn(1);
    enter(10, false);
    page("kodik_player_volume_change", {{"volume", "0,4"}});
    EXPECT_DOUBLE_EQ(state->volume(), 0.4);
    page("kodik_player_volume_change", {{"volume", 0.6}, {"muted", "on"}});
    EXPECT_DOUBLE_EQ(state->volume(), 0.0);
    EXPECT_DOUBLE_EQ(state->lastAudibleVolume, 0.6);
    page("kodik_player_volume_change", {{"is_muted", true}});
    EXPECT_DOUBLE_EQ(state->volume(), 0.0);
    page("kodik_player_volume_change", 3);
    EXPECT_DOUBLE_EQ(state->volume(), 1.0) << "clamped";
}

TEST_F(PageHandler, TheLeadersStatePushesAreTwoSecondsApart) {
    signIn(2);
    enter(10, true);
    state->kodikPosition = 10;
    state->kodikPlayRequested = true;
    pushes.clear();
    double t = 10;
    for (int i = 0; i < 12; ++i) {
        t += 0.5;
        page("kodik_player_time_update", {{"time", t}});
        settle(500ms);
    }
    QList<double> at;
    for (const auto& [action, values] : pushes) {
        if (action == "state") at << values.position.value_or(-1);
    }
    ASSERT_GE(at.size(), 2);
    ASSERT_LE(at.size(), 4);
    for (qsizetype i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 1.99);
}

TEST_F(PageHandler, ControlsHideFourSecondsAfterPlaybackAndComeBackOnReveal) {
    signIn(1);
    enter(10, true);
    state->revealControls();
    settle(3900ms);
    EXPECT_TRUE(state->controlsVisible());
    settle(200ms);
    EXPECT_FALSE(state->controlsVisible());
    state->revealControls();
    EXPECT_TRUE(state->controlsVisible());
    settle(2000ms);
    state->revealControls();  // restarts the 4 s
    settle(3000ms);
    EXPECT_TRUE(state->controlsVisible());
    settle(1100ms);
    EXPECT_FALSE(state->controlsVisible());

    // A paused room keeps them.
    enter(10, false);
    state->revealControls();
    settle(5000ms);
    EXPECT_TRUE(state->controlsVisible());
}

TEST_F(PageHandler, AMetricsChangeLaysTheVideoOutSixTimes) {
    signIn(1);
    enter(10, false);
    settle(2s);
    const int before = state->relayoutCount();
    const int generation = state->playerGeneration();
    state->onWindowMetricsChanged();
    settle(170ms);
    EXPECT_EQ(state->relayoutCount(), before);
    settle(1000ms);
    EXPECT_EQ(state->relayoutCount(), before + 6);
    settle(1000ms);
    EXPECT_EQ(state->relayoutCount(), before + 6);
    EXPECT_EQ(state->playerGeneration(), generation) << "no internal player to lay out";
}

}  // namespace
}  // namespace quorvinel
