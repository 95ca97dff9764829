// A voice room's leader and follower against the stand-in's rooms: the
// leader's play, its state push from a time report, an ad hold reported and
// released, and a follower that joins during the hold and leaves it on the
// release. The Kodik page's commands are recorded instead of a web view.

#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_rooms_api.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class WatchRoomVoiceStandInTest : public test::StandInClientTest {
protected:
    void signIn(qint64 id) {
        const std::string hash = "stand-in-session-" + std::to_string(id);
        const UserAccount account = UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", hash}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::unique_ptr<WatchRoomScreenState> joined(const QString& roomId) {
        auto state = std::make_unique<WatchRoomScreenState>();
        state->hooks().loadTitleRecord = [](const WatchRoom&) {};
        state->hooks().prefetchVoiceOptions = [](const WatchRoom&) {};
        state->hooks().prewarmRoomSource = [](const WatchRoom&) {};
        state->kodikController()->setCommandSinkForTesting(
            [this](QString method, std::optional<double>, std::optional<double>, std::optional<double>) {
                commands << method;
                return Task<void>::ready();
            });
        state->setRoomId(roomId);
        runTask(state->joinRoom());
        return state;
    }
    void page(WatchRoomScreenState& state, const char* key, Json value = Json::object()) {
        state.kodikController()->deliverPageMessage(WatchRoomPageMessage{QString::fromUtf8(key), std::move(value)});
    }
    // The values of the served calls of `method`, as sent.
    QList<Json> sent(const char* method) const {
        QList<Json> out;
        for (const standin::ServedRequest& request : service.served()) {
            if (request.body.value("method", "") == method) out << request.body;
        }
        return out;
    }

    QStringList commands;
};

TEST_F(WatchRoomVoiceStandInTest, TheLeadersPlayStateAndAdHoldReachAFollower) {
    signIn(2);
    auto leader = joined("702");
    ASSERT_TRUE(leader->hasRoom()) << leader->errorText().toStdString();
    ASSERT_TRUE(leader->voiceRoom());
    ASSERT_TRUE(leader->userLeads());

    leader->togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return leader->room()->isPlaying; }));
    EXPECT_TRUE(commands.contains("play"));
    ASSERT_FALSE(sent("controlWatchRoom").isEmpty());
    EXPECT_EQ(sent("controlWatchRoom").last().value("action", ""), "play");
    EXPECT_EQ(sent("controlWatchRoom").last().value("is_playing", ""), "1");

    page(*leader, "kodik_player_time_update", Json(12));
    ASSERT_TRUE(spinUntil([&] { return sent("controlWatchRoom").last().value("action", "") == "state"; }));
    EXPECT_EQ(sent("controlWatchRoom").last().value("position", ""), "12.000");

    page(*leader, "kodik_player_ad_start", {{"source", "iframe_dom"}, {"active", true}});
    ASSERT_TRUE(spinUntil([&] { return leader->room()->lastAction == u"ad_hold"; }));
    ASSERT_EQ(sent("reportWatchRoomAdHold").size(), 1);
    EXPECT_EQ(sent("reportWatchRoomAdHold")[0].value("hold", ""), "1");
    EXPECT_EQ(sent("reportWatchRoomAdHold")[0].value("resume_playing", ""), "1");

    // A member who joins now holds too, on the server's word.
    signIn(1);
    auto follower = joined("702");
    ASSERT_TRUE(follower->hasRoom());
    EXPECT_FALSE(follower->userLeads());
    EXPECT_TRUE(follower->adHoldActive);
    EXPECT_EQ(follower->holdReason, "server_ad_hold");

    // The ad ends on the leader's page: released, reported, the room plays on.
    signIn(2);
    page(*leader, "kodik_player_ad_end", {{"source", "iframe_dom"}, {"active", false}});
    EXPECT_FALSE(leader->adHoldActive);
    ASSERT_TRUE(spinUntil([&] { return sent("reportWatchRoomAdHold").size() == 2; }));
    EXPECT_EQ(sent("reportWatchRoomAdHold")[1].value("hold", ""), "0");
    ASSERT_TRUE(spinUntil([&] { return leader->room()->lastAction == u"ad_release"; }));
    EXPECT_TRUE(leader->room()->isPlaying);

    signIn(1);
    follower->applyRoomState(runTask(WatchRoomsApi::getWatchRoomState(0, "702", 1)));
    EXPECT_FALSE(follower->adHoldActive) << "a server hold without local evidence ends with the release";
    EXPECT_TRUE(follower->room()->isPlaying);
}

}  // namespace
}  // namespace quorvinel
