// The room screen's state against the stand-in's rooms: joining as the
// leader and as a follower, an older reply that arrives late, a room that
// closes, and a join the stand-in answers with a page instead of JSON; the
// chat, moderation, invitations, a friend request, and a kick and a close
// scripted on the stand-in.

#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_rooms_api.h"
#include "room_replies.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

class WatchRoomScreenStandInTest : public test::StandInClientTest {
protected:
    void signIn(qint64 id) {
        const std::string hash = "stand-in-session-" + std::to_string(id);
        const UserAccount account = UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", hash}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::unique_ptr<WatchRoomScreenState> joined(const QString& roomId) {
        auto state = std::make_unique<WatchRoomScreenState>();
        state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
        state->hooks().loadTitleRecord = [](const WatchRoom&) {};
        state->hooks().prefetchVoiceOptions = [](const WatchRoom&) {};
        state->setRoomId(roomId);
        runTask(state->joinRoom());
        return state;
    }
};

TEST_F(WatchRoomScreenStandInTest, TheLeaderAndAFollowerJoin) {
    signIn(2);
    const auto leader = joined("701");
    EXPECT_FALSE(leader->loading());
    ASSERT_TRUE(leader->hasRoom()) << leader->errorText().toStdString();
    EXPECT_FALSE(leader->hasError());
    EXPECT_TRUE(leader->userLeads());
    EXPECT_TRUE(leader->canCloseRoom());
    EXPECT_FALSE(leader->messages().isEmpty());
    EXPECT_TRUE(leader->serverClockOffset());

    signIn(1);
    const auto follower = joined("701");
    ASSERT_TRUE(follower->hasRoom());
    EXPECT_FALSE(follower->userLeads());
    EXPECT_FALSE(follower->canCloseRoom());
    EXPECT_TRUE(follower->canWriteRoomChat());
    ASSERT_TRUE(follower->selfMember());
    EXPECT_EQ(follower->room()->membersCount, 2);
}

TEST_F(WatchRoomScreenStandInTest, AnOlderReplyIsIgnoredAndAClosedRoomShowsWhy) {
    signIn(2);
    const auto leader = joined("701");
    ASSERT_TRUE(leader->hasRoom());
    const WatchRoomStateReply older = runTask(WatchRoomsApi::getWatchRoomState(0, "701", 2));

    WatchRoomControlValues seek;
    seek.position = 600;
    seek.isPlaying = false;
    runTask(leader->sendRoomControl(QStringLiteral("seek"), seek));
    const qint64 version = leader->room()->version;
    EXPECT_GT(version, older.room.version);
    EXPECT_NEAR(leader->room()->position, 600, 0.01);

    leader->applyRoomState(older);  // the slow poll lands last
    EXPECT_EQ(leader->room()->version, version);
    EXPECT_NEAR(leader->room()->position, 600, 0.01);

    runTask(leader->sendRoomControl(QStringLiteral("close"), {}));
    EXPECT_EQ(leader->errorText(), "Комната закрыта");
    EXPECT_EQ(leader->statusLine(), "Комната закрыта");
}

TEST_F(WatchRoomScreenStandInTest, AJoinAnsweredWithAPageFailsWithAPlainText) {
    signIn(1);
    service.setMethodSwitch("joinWatchRoom", "non-json");
    const auto state = joined("701");
    EXPECT_FALSE(state->loading());
    ASSERT_TRUE(state->hasError());
    EXPECT_FALSE(state->errorText().contains(u'<')) << state->errorText().toStdString();
    service.setMethodSwitch("joinWatchRoom", "non-json", false);
    runTask(state->joinRoom());
    EXPECT_FALSE(state->hasError());
    EXPECT_TRUE(state->hasRoom());
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

class WatchRoomBeingInStandInTest : public test::StandInClientTest {
protected:
    void signIn(qint64 id) {
        const std::string hash = "stand-in-session-" + std::to_string(id);
        const UserAccount account = UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", hash}});
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    std::unique_ptr<WatchRoomScreenState> joined(const QString& roomId) {
        auto state = std::make_unique<WatchRoomScreenState>();
        state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
        state->hooks().loadTitleRecord = [](const WatchRoom&) {};
        state->hooks().prefetchVoiceOptions = [](const WatchRoom&) {};
        state->hooks().showToast = [this](const QString& text) { toasts << text; };
        state->setRoomId(roomId);
        test::runTask(state->joinRoom());
        return state;
    }
    QStringList toasts;
};

TEST_F(WatchRoomBeingInStandInTest, ChatModerationInvitationsAndAScriptedKickAndClose) {
    signIn(1);
    auto follower = joined("701");
    ASSERT_TRUE(follower->hasRoom()) << follower->errorText().toStdString();
    signIn(2);
    auto leader = joined("701");
    ASSERT_TRUE(leader->hasRoom());

    // The leader's line reaches the follower's poll, asked after its newest message.
    leader->setComposerText(QStringLiteral("  Начинаем  "));
    test::runTask(leader->sendMessage());
    EXPECT_TRUE(leader->composerText().isEmpty());
    EXPECT_EQ(service.bodiesOf("sendWatchRoomMessage").last()["text"], "Начинаем");
    signIn(1);
    const qint64 newest = follower->messages().last().id;
    test::runTask(follower->pollRoomState());
    EXPECT_EQ(service.bodiesOf("getWatchRoomState").last()["after_msg_id"], std::to_string(newest));
    EXPECT_EQ(follower->messages().last().text, "Начинаем");

    // A friend request from the follower, then the leader mutes it and invites another friend.
    test::runTask(follower->sendFriendRequest(*follower->room()->members.begin()));
    EXPECT_EQ(service.bodiesOf("sendFriendRequest").last()["peer_id"], "2");
    EXPECT_TRUE(toasts.last().startsWith("Заявка в друзья отправлена: ")) << toasts.last().toStdString();
    signIn(2);
    WatchRoomMember demo;
    demo.userId = 1;
    test::runTask(leader->moderateMember(demo, QStringLiteral("mute")));
    test::runTask(leader->inviteUsers({3}));
    EXPECT_EQ(toasts.last(), "Отправлено приглашений: 1");
    signIn(1);
    test::runTask(follower->pollRoomState());
    EXPECT_FALSE(follower->canWriteRoomChat()) << "muted by the leader";

    // Removed on the stand-in's clock: the next poll ends polling with the server's reason.
    service.watchRooms().scheduleKick("701", 1, 0);
    test::runTask(follower->pollRoomState());
    EXPECT_TRUE(follower->errorText().contains("доступ", Qt::CaseInsensitive)) << follower->errorText().toStdString();
    const qsizetype polls = service.bodiesOf("getWatchRoomState").size();
    test::runTask(follower->pollRoomState());
    EXPECT_EQ(service.bodiesOf("getWatchRoomState").size(), polls) << "no poll after the error";

    signIn(2);
    service.watchRooms().scheduleClose("701", 0);
    test::runTask(leader->pollRoomState());
    EXPECT_EQ(leader->errorText(), "Комната закрыта");
    EXPECT_TRUE(test::runTask(leader->leaveAndClose()));
    EXPECT_EQ(service.bodiesOf("leaveWatchRoom").size(), 1);
}

}  // namespace
}  // namespace quorvinel
