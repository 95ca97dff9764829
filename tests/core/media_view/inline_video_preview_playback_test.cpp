#include "fake_preview_player.h"

#include "core/media_view/inline_video_preview_playback.h"
#include "core/media_view/preview_start_slots.h"
#include "core/media_view/video_preview_state.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::FakePreviewPlayer;

class InlineVideoPreviewPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override {
        views.clear();
        stills.clear();
        resetServicesForTesting();
    }

    static InlinePreviewSettings clip(int i, bool autoplay = true) {
        InlinePreviewSettings s;
        s.link = QStringLiteral("file:///clips/%1.mp4").arg(i);
        s.autoplay = autoplay;
        s.looping = true;
        return s;
    }
    InlineVideoPreviewPlayback& addView(const InlinePreviewSettings& settings) {
        views.push_back(std::make_unique<InlineVideoPreviewPlayback>(settings));
        views.back()->start();
        return *views.back();
    }
    static FakePreviewPlayer* playerOf(const InlineVideoPreviewPlayback& view) {
        return static_cast<FakePreviewPlayer*>(view.controller());
    }
    int outstanding() const { return PreviewStartSlots::instance().outstanding(); }

    test::FakeClock clock;
    test::FakePreviewPlayers players;
    std::vector<std::unique_ptr<InlineVideoPreviewPlayback>> views;
    std::vector<std::unique_ptr<VideoPreviewState>> stills;
};

TEST_F(InlineVideoPreviewPlaybackTest, VolumeIsAppliedAfterPlayAndAgainAt450MsAnd1200Ms) {
    struct Case {
        const char* name;
        bool muted;
        bool autoplay;
        double volume;
        bool plays;
        std::vector<double> atStart, after450, after1200;
    };
    const std::array<Case, 5> cases{{
        {"unmuted autoplay", false, true, 0.7, true, {0.7}, {0.7, 0.7}, {0.7, 0.7, 0.7}},
        {"loud volume is limited", false, true, 3.0, true, {1.0}, {1.0, 1.0}, {1.0, 1.0, 1.0}},
        {"muted autoplay stays silent", true, true, 0.7, true, {0.0}, {0.0}, {0.0}},
        {"no autoplay: first frame, paused, silent", false, false, 0.7, false, {0.0}, {0.0}, {0.0}},
        {"not a number is silent", false, true, std::nan(""), true, {0.0}, {0.0, 0.0}, {0.0, 0.0, 0.0}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InlinePreviewSettings s = clip(1, c.autoplay);
        s.muted = c.muted;
        s.volume = c.volume;
        InlineVideoPreviewPlayback& view = addView(s);
        view.setVisible(true);
        FakePreviewPlayer* player = playerOf(view);
        ASSERT_NE(player, nullptr);
        player->succeed();
        EXPECT_TRUE(player->looping);
        EXPECT_EQ(player->playing, c.plays);
        EXPECT_EQ(player->calls.contains("pause"), !c.plays);
        EXPECT_EQ(player->volumes, c.atStart);
        clock.advance(449ms);
        EXPECT_EQ(player->volumes, c.atStart);
        clock.advance(1ms);
        EXPECT_EQ(player->volumes, c.after450);
        clock.advance(750ms);
        EXPECT_EQ(player->volumes, c.after1200);
        clock.advance(5s);
        EXPECT_EQ(player->volumes, c.after1200);
        views.clear();
    }
}

TEST_F(InlineVideoPreviewPlaybackTest, BackgroundUnloadsUnlessPlayingRegardlessWhichOnlyPauses) {
    for (const bool regardless : {false, true}) {
        SCOPED_TRACE(regardless ? "regardless of visibility" : "on screen only");
        InlinePreviewSettings s = clip(2);
        s.muted = false;
        s.volume = 0.5;
        s.ignoreVisibility = regardless;
        InlineVideoPreviewPlayback& view = addView(s);
        view.setVisible(true);  // the visibility tick; ignored when regardless
        ASSERT_NE(playerOf(view), nullptr);
        playerOf(view)->succeed();
        QPointer<FakePreviewPlayer> first = playerOf(view);

        view.setAppResumed(false);
        if (regardless) {
            ASSERT_EQ(view.controller(), first.data());
            EXPECT_FALSE(first->playing);
            EXPECT_EQ(first->volumes.back(), 0.0);
            EXPECT_EQ(outstanding(), 0);
        } else {
            EXPECT_EQ(view.controller(), nullptr);
            EXPECT_TRUE(first->disposed);
            EXPECT_EQ(outstanding(), 0);
        }

        view.setAppResumed(true);
        ASSERT_NE(playerOf(view), nullptr);
        if (regardless) {
            EXPECT_EQ(playerOf(view), first.data());
        } else {
            playerOf(view)->succeed();
        }
        EXPECT_TRUE(playerOf(view)->playing);
        EXPECT_EQ(playerOf(view)->volumes.back(), 0.5);
        views.clear();
        EXPECT_EQ(players.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
    }
}

TEST_F(InlineVideoPreviewPlaybackTest, InlineClipsLoadAtOnceAndLeaveTheFourStartSlotsToStills) {
    // Four stills hold every start slot; inline clips on screen still load.
    for (int i = 0; i < 4; ++i) {
        stills.push_back(std::make_unique<VideoPreviewState>());
        stills.back()->setLink(QStringLiteral("file:///stills/%1.mp4").arg(i));
        stills.back()->setVisible(true);
    }
    clock.advance(450ms);
    ASSERT_EQ(players.made(), 4);
    ASSERT_EQ(outstanding(), 4);

    for (int i = 0; i < 20; ++i) addView(clip(i)).setVisible(true);
    EXPECT_EQ(players.made(), 24);
    for (const auto& v : views) {
        ASSERT_NE(v->controller(), nullptr);
        playerOf(*v)->succeed();
        EXPECT_TRUE(playerOf(*v)->playing);
    }
    EXPECT_EQ(outstanding(), 4) << "the stills' tokens only";

    // A clip leaving the screen hands nothing to a waiting still.
    stills.push_back(std::make_unique<VideoPreviewState>());
    stills.back()->setLink(QStringLiteral("file:///stills/5.mp4"));
    stills.back()->setVisible(true);
    views[0]->setVisible(false);
    clock.advance(450ms);
    EXPECT_EQ(players.made(), 24);
    EXPECT_EQ(outstanding(), 4);
    // A still that leaves does.
    stills[1]->setVisible(false);
    clock.advance(450ms);
    EXPECT_EQ(players.made(), 25);
    EXPECT_EQ(players.log->made.back().location, QStringLiteral("/stills/5.mp4"));
}

TEST_F(InlineVideoPreviewPlaybackTest, FailuresSetTheErrorAndReturnPlayerAndSlot) {
    struct Case {
        const char* name;
        QString link;
        bool fails;
        std::chrono::milliseconds wait;
        bool anyError;  // else "video_url_empty"
        int made;
    };
    const std::array<Case, 3> cases{{
        {"empty link", QStringLiteral(" "), false, 0ms, false, 0},
        {"broken clip", QStringLiteral("file:///clips/cut.mp4"), true, 0ms, true, 1},
        {"initialisation over 18 s", QStringLiteral("file:///clips/slow.mp4"), false,
         InlineVideoPreviewPlayback::kInitializeLimit, true, 1},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetServicesForTesting();
        test::FakePreviewPlayers local;
        InlinePreviewSettings s = clip(0);
        s.link = c.link;
        InlineVideoPreviewPlayback view(s);
        view.start();
        view.setVisible(true);
        if (c.fails) local.last()->fail(QStringLiteral("truncated"));
        if (c.wait.count() > 0) {
            clock.advance(c.wait - 1ms);
            EXPECT_TRUE(view.error().isEmpty());
            clock.advance(1ms);
        }
        if (c.anyError) {
            EXPECT_FALSE(view.error().isEmpty());
        } else {
            EXPECT_EQ(view.error(), QStringLiteral("video_url_empty"));
        }
        EXPECT_EQ(local.made(), c.made);
        EXPECT_EQ(view.controller(), nullptr);
        EXPECT_EQ(local.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
        // The error outlives leaving the screen.
        view.setVisible(false);
        EXPECT_FALSE(view.error().isEmpty());
    }
}

TEST_F(InlineVideoPreviewPlaybackTest, OffScreenUnloadsAndANewLinkReplacesThePlayer) {
    InlineVideoPreviewPlayback& view = addView(clip(1));
    EXPECT_EQ(players.made(), 0) << "loaded before it was on screen";
    view.setVisible(true);
    playerOf(view)->succeed();
    QPointer<FakePreviewPlayer> first = playerOf(view);

    view.setSettings(clip(2));
    EXPECT_TRUE(first->disposed);
    ASSERT_EQ(players.made(), 2);
    EXPECT_EQ(players.log->made.back().location, QStringLiteral("/clips/2.mp4"));
    playerOf(view)->succeed();
    EXPECT_EQ(players.log->alive, 1);

    view.setVisible(false);
    EXPECT_EQ(view.controller(), nullptr);
    EXPECT_EQ(players.log->alive, 0);
    EXPECT_EQ(outstanding(), 0);
}

TEST_F(InlineVideoPreviewPlaybackTest, ScrollingAwayMidInitialisationDisposesTheLatePlayer) {
    InlineVideoPreviewPlayback& view = addView(clip(3));
    view.setVisible(true);
    QPointer<FakePreviewPlayer> player = players.last();
    view.setVisible(false);
    EXPECT_TRUE(player->disposed);
    player->succeed();
    EXPECT_EQ(view.controller(), nullptr);
    EXPECT_EQ(players.log->alive, 0);
    EXPECT_EQ(outstanding(), 0);
}

}  // namespace
}  // namespace quorvinel
