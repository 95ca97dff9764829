// What the room's player area shows: its layers by role, ad hold, chat and
// dictation, the bottom offsets, and the leader's episode navigator.

#include "rooms/screen/watch_room_player_area.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

RoomPlayerAreaInputs voiceRoom(bool leads) {
    RoomPlayerAreaInputs in;
    in.voicePlayer = true;
    in.userLeads = leads;
    in.roomPlaying = true;
    in.kodikPlayRequested = true;
    in.controlsVisible = true;
    in.episodeIndex = 2;
    in.episodeCount = 12;
    return in;
}

TEST(WatchRoomPlayerArea, LayersByRoleHoldChatAndDictation) {
    struct Case {
        const char* name;
        RoomPlayerAreaInputs in;
        bool overlay, clickThrough, chips, center, centerEnabled, bar, episodeBar, banner, dictation, surface;
    };
    RoomPlayerAreaInputs follower = voiceRoom(false);
    RoomPlayerAreaInputs leader = voiceRoom(true);
    RoomPlayerAreaInputs hiddenChat = leader;
    hiddenChat.chatVisible = false;
    RoomPlayerAreaInputs held = hiddenChat;
    held.adHoldActive = true;
    held.adHoldResumePlaying = true;
    RoomPlayerAreaInputs serverHeld = hiddenChat;
    serverHeld.serverHoldFresh = true;
    RoomPlayerAreaInputs heldDictating = held;
    heldDictating.dictationListening = true;
    RoomPlayerAreaInputs typing = leader;
    typing.composerFocused = true;
    typing.roomPlaying = false;
    typing.kodikPlayRequested = false;
    RoomPlayerAreaInputs hiddenWhilePlaying = follower;
    hiddenWhilePlaying.controlsVisible = false;
    RoomPlayerAreaInputs hiddenWhilePaused = hiddenWhilePlaying;
    hiddenWhilePaused.kodikPlayRequested = false;
    RoomPlayerAreaInputs internalHeld = leader;
    internalHeld.voicePlayer = false;
    internalHeld.serverHoldFresh = true;
    internalHeld.controllerPlaying = true;
    RoomPlayerAreaInputs internalOpening = internalHeld;
    internalOpening.controllerPlaying.reset();
    const Case cases[] = {
        // name                 overlay clickT chips  center enabled bar   epBar  banner dict   surface
        {"follower", follower, true, false, true, false, false, true, false, false, false, true},
        {"leader", leader, true, false, false, true, true, true, true, false, false, true},
        {"leader, chat hidden", hiddenChat, true, false, false, true, true, true, true, true, true, true},
        {"ad hold", held, false, true, false, false, false, false, false, false, false, false},
        {"fresh server hold", serverHeld, false, true, false, false, false, false, false, false, false, false},
        {"hold while dictating", heldDictating, true, false, false, true, false, true, true, true, true, true},
        {"composer focused, paused", typing, false, false, false, false, true, true, true, false, false, true},
        {"hidden while playing", hiddenWhilePlaying, false, false, false, false, false, true, false, false, false, true},
        {"paused shows it", hiddenWhilePaused, true, false, true, false, false, true, false, false, false, true},
        {"internal ignores server hold", internalHeld, true, false, false, true, true, true, true, false, false, true},
        {"internal player not ready", internalOpening, true, false, false, true, false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        const RoomPlayerAreaValues v = roomPlayerArea(c.in);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(v.overlayVisible, c.overlay);
        EXPECT_EQ(v.adClickThrough, c.clickThrough);
        EXPECT_EQ(v.infoChips, c.chips);
        EXPECT_EQ(v.centerButton, c.center);
        EXPECT_EQ(v.centerEnabled, c.centerEnabled);
        EXPECT_EQ(v.controlBar, c.bar);
        EXPECT_EQ(v.episodeBar, c.episodeBar);
        EXPECT_EQ(v.readyBanner, c.banner);
        EXPECT_EQ(v.dictationButton, c.dictation);
        EXPECT_EQ(v.surfaceTaps, c.surface);
    }
}

TEST(WatchRoomPlayerArea, PlayingStateAndTheResyncButton) {
    RoomPlayerAreaInputs in = voiceRoom(false);
    in.kodikPlayRequested = false;
    EXPECT_FALSE(roomPlayerArea(in).playing) << "the page's request before the room's flag";
    in.kodikPlayRequested.reset();
    EXPECT_TRUE(roomPlayerArea(in).playing);
    in.adHoldActive = true;
    in.adHoldResumePlaying = false;
    EXPECT_FALSE(roomPlayerArea(in).playing) << "during a hold: whether the room resumes";

    RoomPlayerAreaInputs internal;
    internal.roomPlaying = true;
    internal.controllerPlaying = false;
    EXPECT_TRUE(roomPlayerArea(internal).playing);
    EXPECT_FALSE(roomPlayerArea(internal).buttonPlaying) << "the button shows the player's own state";

    RoomPlayerAreaInputs drifting = voiceRoom(false);
    drifting.needsResync = true;
    EXPECT_TRUE(roomPlayerArea(drifting).resyncButton);
    drifting.adHoldActive = true;
    EXPECT_FALSE(roomPlayerArea(drifting).resyncButton) << "not while the ad takes the clicks";
}

TEST(WatchRoomPlayerArea, BottomOffsets) {
    const struct {
        bool wide, overlay;
        int banner, bubbles, resync;
    } cases[] = {
        {false, true, 154, 216, 98},
        {true, true, 86, 142, 98},
        {false, false, 24, 24, 18},
        {true, false, 24, 24, 18},
    };
    for (const auto& c : cases) {
        RoomPlayerAreaInputs in = voiceRoom(false);
        in.wideLayout = c.wide;
        in.controlsVisible = c.overlay;
        const RoomPlayerAreaValues v = roomPlayerArea(in);
        EXPECT_EQ(v.bannerBottom, c.banner) << c.wide << c.overlay;
        EXPECT_EQ(v.bubblesBottom, c.bubbles) << c.wide << c.overlay;
        EXPECT_EQ(v.resyncBottom, c.resync) << c.wide << c.overlay;
    }
}

TEST(WatchRoomPlayerArea, EpisodeNavigator) {
    const struct {
        bool voice;
        qint64 index;
        int count;
        bool previous, next, list;
    } cases[] = {
        {true, -1, 12, false, true, true},   {true, 0, 12, false, true, true},   {true, 5, 12, true, true, true},
        {true, 11, 12, true, false, true},   {false, 0, 0, false, false, false}, {true, 0, 0, false, false, true},
        {false, 1, 2, true, false, true},
    };
    for (const auto& c : cases) {
        RoomPlayerAreaInputs in = voiceRoom(true);
        in.voicePlayer = c.voice;
        in.episodeIndex = c.index;
        in.episodeCount = c.count;
        const RoomPlayerAreaValues v = roomPlayerArea(in);
        EXPECT_EQ(v.previousEnabled, c.previous) << c.index << "/" << c.count;
        EXPECT_EQ(v.nextEnabled, c.next) << c.index << "/" << c.count;
        EXPECT_EQ(v.episodeListEnabled, c.list) << c.index << "/" << c.count;
    }
    EXPECT_EQ(roomEpisodeLabel(-1), QStringLiteral("Серия"));
    EXPECT_EQ(roomEpisodeLabel(4), QStringLiteral("Серия 5"));
}

}  // namespace
}  // namespace quorvinel
