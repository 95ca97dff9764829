#include "fake_preview_player.h"

#include "core/media_cache/preview_sources.h"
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

class VideoPreviewStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override {
        views.clear();
        resetServicesForTesting();
    }

    VideoPreviewState& addView(const QString& link) {
        views.push_back(std::make_unique<VideoPreviewState>());
        views.back()->setLink(link);
        return *views.back();
    }
    static QString clip(int i) { return QStringLiteral("file:///clips/%1.mp4").arg(i); }
    static FakePreviewPlayer* playerOf(const VideoPreviewState& view) {
        return static_cast<FakePreviewPlayer*>(view.controller());
    }
    int outstanding() const { return PreviewStartSlots::instance().outstanding(); }

    test::FakeClock clock;
    test::FakePreviewPlayers players;
    std::vector<std::unique_ptr<VideoPreviewState>> views;
};

TEST(PreviewStaggerTest, DelaysStepBy45FromNinetyAndWrapAfterNine) {
    const std::array<std::pair<quint64, qint64>, 12> table{{{0, 90},
                                                            {1, 135},
                                                            {2, 180},
                                                            {3, 225},
                                                            {4, 270},
                                                            {5, 315},
                                                            {6, 360},
                                                            {7, 405},
                                                            {8, 450},
                                                            {9, 90},
                                                            {10, 135},
                                                            {18, 90}}};
    for (const auto& [n, ms] : table) EXPECT_EQ(PreviewStartSlots::staggerDelay(n).count(), ms) << "n=" << n;
}

TEST_F(VideoPreviewStateTest, ConsecutiveStartsWaitTheStaggerSequence) {
    const std::array<qint64, 10> waits{90, 135, 180, 225, 270, 315, 360, 405, 450, 90};
    for (size_t i = 0; i < waits.size(); ++i) {
        VideoPreviewState& view = addView(clip(int(i)));
        view.setVisible(true);
        clock.advance(std::chrono::milliseconds(waits[i] - 1));
        EXPECT_EQ(players.made(), int(i)) << "start " << i << " came early";
        clock.advance(1ms);
        ASSERT_EQ(players.made(), int(i) + 1) << "start " << i;
        playerOf(view)->succeed();
        // Scrolled away, so the next view finds a free slot.
        view.setVisible(false);
    }
}

TEST_F(VideoPreviewStateTest, LoadedPreviewIsTheFirstFramePausedMutedAndHoldsItsSlot) {
    VideoPreviewState& view = addView(QStringLiteral("  file:///clips/a.mp4 "));
    view.setVisible(true);
    clock.advance(90ms);
    ASSERT_EQ(players.made(), 1);
    const PreviewPlayerRequest expected{PreviewPlayerRequest::Kind::File, QStringLiteral("/clips/a.mp4"), false};
    EXPECT_EQ(players.log->made.front(), expected);
    EXPECT_TRUE(view.isStarting());
    EXPECT_FALSE(view.showsFrame());
    playerOf(view)->succeed();
    FakePreviewPlayer* player = playerOf(view);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(view.showsFrame());
    EXPECT_FALSE(view.isStarting());
    EXPECT_FALSE(player->looping);
    EXPECT_EQ(player->volumes, std::vector<double>{0.0});
    EXPECT_EQ(player->calls, (QStringList{"seek", "pause"}));
    EXPECT_TRUE(view.heldSlot().has_value());
    EXPECT_EQ(outstanding(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(VideoPreviewStateTest, FifthVisiblePreviewReschedulesUntilOneOfTheFourScrollsAway) {
    for (int i = 0; i < 5; ++i) addView(clip(i)).setVisible(true);
    clock.advance(270ms);  // every first stagger step has fired
    ASSERT_EQ(players.made(), 4);
    for (int i = 0; i < 4; ++i) players.at(i)->succeed();
    EXPECT_EQ(outstanding(), 4);
    EXPECT_FALSE(views[4]->heldSlot());
    clock.advance(5s);
    EXPECT_EQ(players.made(), 4) << "a fifth player opened";
    EXPECT_TRUE(views[4]->isWaiting()) << "the fifth stopped trying";

    views[1]->setVisible(false);
    EXPECT_EQ(players.log->alive, 3);
    EXPECT_EQ(outstanding(), 3);
    clock.advance(450ms);  // the longest stagger step
    ASSERT_EQ(players.made(), 5);
    playerOf(*views[4])->succeed();
    EXPECT_TRUE(views[4]->showsFrame());
    EXPECT_EQ(outstanding(), 4);
    EXPECT_EQ(players.log->peakAlive, 4);
}

TEST_F(VideoPreviewStateTest, InitialisationOverEighteenSecondsFailsAndReturnsTheSlot) {
    VideoPreviewState& view = addView(clip(1));
    view.setVisible(true);
    clock.advance(90ms);
    ASSERT_EQ(players.made(), 1);
    clock.advance(VideoPreviewState::kInitializeLimit - 1ms);
    EXPECT_TRUE(view.error().isEmpty());
    EXPECT_EQ(outstanding(), 1);
    clock.advance(1ms);
    EXPECT_FALSE(view.error().isEmpty());
    EXPECT_EQ(view.controller(), nullptr);
    EXPECT_EQ(players.log->alive, 0);
    EXPECT_EQ(outstanding(), 0);
    EXPECT_FALSE(view.isStarting());
}

TEST_F(VideoPreviewStateTest, FailuresBecomeTheErrorWithoutLeakingPlayerOrSlot) {
    struct Case {
        const char* name;
        QString link;
        bool factory;
        bool playerFails;
        QString error;  // empty: any text
        int made;
    };
    const std::array<Case, 4> cases{{
        {"empty link", QStringLiteral("   "), true, false, QStringLiteral("video_url_empty"), 0},
        {"unparsable link", QStringLiteral("http://[::1"), true, false, QStringLiteral("video_url_empty"), 0},
        {"broken clip", clip(3), true, true, QStringLiteral("Exception: truncated"), 1},
        {"no player", clip(4), false, false, QString(), 0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetServicesForTesting();
        test::FakePreviewPlayers local;
        if (!c.factory) installPreviewPlayerFactory({});
        VideoPreviewState view;
        view.setLink(c.link);
        view.setVisible(true);
        clock.advance(450ms);
        if (c.playerFails) {
            ASSERT_NE(local.last(), nullptr);
            local.last()->fail(QStringLiteral("truncated"));
        }
        if (c.error.isEmpty()) {
            EXPECT_FALSE(view.error().isEmpty());
        } else {
            EXPECT_EQ(view.error(), c.error);
        }
        EXPECT_EQ(local.made(), c.made);
        EXPECT_EQ(local.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
        EXPECT_FALSE(view.heldSlot());
        // Failed stays failed: no retry while it stays on screen.
        clock.advance(2s);
        EXPECT_EQ(local.made(), c.made);
    }
}

TEST_F(VideoPreviewStateTest, FailedPreviewStaysFailedWhenScrolledBackAndAnotherLinkClearsIt) {
    VideoPreviewState& view = addView(clip(1));
    view.setVisible(true);
    clock.advance(90ms);
    players.last()->fail(QStringLiteral("broken"));
    ASSERT_FALSE(view.error().isEmpty());

    view.setVisible(false);
    view.setVisible(true);
    clock.advance(1s);
    EXPECT_EQ(players.made(), 1);
    EXPECT_FALSE(view.error().isEmpty());

    view.setLink(clip(2));
    EXPECT_TRUE(view.error().isEmpty());
    clock.advance(450ms);
    ASSERT_EQ(players.made(), 2);
    players.last()->succeed();
    EXPECT_TRUE(view.showsFrame());
}

TEST_F(VideoPreviewStateTest, LeavingActivityUnloadsAndComingBackStartsAgain) {
    struct Case {
        const char* name;
        void (VideoPreviewState::*set)(bool);
    };
    const std::array<Case, 3> cases{{{"scrolled away", &VideoPreviewState::setVisible},
                                     {"tickers off", &VideoPreviewState::setTickerEnabled},
                                     {"app in background", &VideoPreviewState::setAppResumed}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPreviewState& view = addView(clip(7));
        view.setVisible(true);
        clock.advance(450ms);
        ASSERT_NE(playerOf(view), nullptr);
        playerOf(view)->succeed();
        const int made = players.made();

        (view.*c.set)(false);
        EXPECT_EQ(view.controller(), nullptr);
        EXPECT_EQ(players.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
        EXPECT_EQ(clock.pendingTimers(), 0);

        (view.*c.set)(true);
        clock.advance(450ms);
        ASSERT_EQ(players.made(), made + 1);
        players.last()->succeed();
        views.clear();
        EXPECT_EQ(players.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
    }
}

TEST_F(VideoPreviewStateTest, ScrollingAwayOrDisposingMidInitialisationDropsTheLateResult) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "scrolled away");
        VideoPreviewState& view = addView(clip(5));
        view.setVisible(true);
        clock.advance(450ms);
        QPointer<FakePreviewPlayer> player = players.last();
        ASSERT_TRUE(player);
        if (destroy) {
            views.clear();
        } else {
            view.setVisible(false);
        }
        EXPECT_TRUE(player->disposed);
        EXPECT_EQ(outstanding(), 0);
        player->succeed();
        EXPECT_EQ(players.log->alive, 0);
        EXPECT_EQ(outstanding(), 0);
        if (!destroy) EXPECT_EQ(view.controller(), nullptr);
        views.clear();
    }
}

}  // namespace
}  // namespace quorvinel
