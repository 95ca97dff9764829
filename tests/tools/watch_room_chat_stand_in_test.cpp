// The room's chat panel and ways out against the stand-in's rooms: a muted
// member's composer closes and sends nothing, a leave that fails still lets
// the member out, and the leader's close ends the screen only once the
// stand-in has closed the room.

#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

class WatchRoomChatStandInTest : public test::StandInClientTest {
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
        state->hooks().showToast = [this](const QString& text) { toasts << text; };
        QObject::connect(state.get(), &WatchRoomScreenState::closeRequested, [this, s = state.get()] { closed << s; });
        state->setRoomId(roomId);
        runTask(state->joinRoom());
        return state;
    }
    QStringList toasts;
    QList<WatchRoomScreenState*> closed;
};

TEST_F(WatchRoomChatStandInTest, AMutedComposerALeaveThatFailsAndTheLeadersClose) {
    signIn(1);
    auto member = joined("701");
    ASSERT_TRUE(member->hasRoom()) << member->errorText().toStdString();
    EXPECT_EQ(member->composerFace().value("fieldEnabled"), true);
    signIn(2);
    auto leader = joined("701");
    ASSERT_TRUE(leader->userLeads());
    WatchRoomMember demo;
    demo.userId = 1;
    runTask(leader->moderateMember(demo, QStringLiteral("mute")));

    signIn(1);
    runTask(member->pollRoomState());
    ASSERT_FALSE(member->canWriteRoomChat());
    const QVariantMap face = member->composerFace();
    EXPECT_EQ(face.value("fieldEnabled"), false);
    EXPECT_EQ(face.value("sendEnabled"), false);
    EXPECT_EQ(face.value("micEnabled"), false);
    EXPECT_EQ(face.value("hint"), "Вам временно закрыли чат");
    member->setComposerText(QStringLiteral("всё равно напишу"));
    runTask(member->sendMessage());
    EXPECT_TRUE(service.bodiesOf("sendWatchRoomMessage").isEmpty());

    // The stand-in refuses the leave: the screen still goes (the person can
    // always leave) and says the leave did not get through.
    service.setMethodSwitch("leaveWatchRoom", "error");
    toasts.clear();
    EXPECT_FALSE(runTask(member->leaveAndClose()));
    EXPECT_EQ(closed, QList<WatchRoomScreenState*>{member.get()});
    EXPECT_EQ(toasts.size(), 1) << "the refusal is told";
    service.setMethodSwitch("leaveWatchRoom", "error", false);
    toasts.clear();
    EXPECT_TRUE(runTask(member->leaveAndClose()));
    EXPECT_EQ(closed, (QList<WatchRoomScreenState*>{member.get(), member.get()}));
    EXPECT_TRUE(toasts.isEmpty());

    // The close fails first: the leader's screen stays and says so.
    signIn(2);
    service.setMethodSwitch("controlWatchRoom", "error");
    runTask(leader->closeRoomForAll());
    EXPECT_EQ(closed.size(), 2);
    EXPECT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(leader->hasRoom());
    EXPECT_FALSE(leader->room()->closedAt);
    service.setMethodSwitch("controlWatchRoom", "error", false);

    runTask(leader->closeRoomForAll());
    ASSERT_EQ(closed.size(), 3);
    EXPECT_EQ(closed.last(), leader.get());
    EXPECT_EQ(service.bodiesOf("controlWatchRoom").last()["action"], "close");
    signIn(1);
    auto late = joined("701");
    EXPECT_EQ(late->errorText(), "Комната закрыта");
}

}  // namespace
}  // namespace quorvinel
