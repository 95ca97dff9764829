// The group chat screens' states as their views make them: nothing loads
// before the screen shows and the first loads shown as running.

#include "messages/group_chat/forward_target_picker_state.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/group_manage/group_chat_audit_screen_state.h"
#include "messages/group_manage/group_chat_blocked_members_screen_state.h"
#include "messages/group_manage/group_chat_create_screen_state.h"
#include "messages/group_manage/group_chat_manage_screen_state.h"
#include "messages/starts/invite_to_group_chat_page_state.h"
#include "screen_states_fixture.h"

namespace quorvinel {
namespace {

using test::make;

using GroupManageScreenStateConstruction = test::MessageScreenStates;

TEST_F(GroupManageScreenStateConstruction, GroupChats) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"GroupChatScreen", make<GroupChatScreenState>,
         {{"composerText", QString()}, {"messageCount", 0}, {"pendingPhotoRows", QVariantList()}, {"editing", false}}},
        {"GroupChatManageScreen", make<GroupChatManageScreenState>,
         {{"loading", true}, {"memberRows", QVariantList()}, {"memberSearchText", QString()}}},
        {"Create group chat sheet", make<GroupChatCreateScreenState>, {{"busy", false}, {"name", QString()}}},
        {"Group chat action history", make<GroupChatAuditScreenState>, {{"loading", true}, {"rows", QVariantList()}}},
        {"Blocked members of a group chat", make<GroupChatBlockedMembersScreenState>,
         {{"loading", true}, {"rows", QVariantList()}}},
        {"Forward target picker", make<ForwardTargetPickerState>,
         {{"loading", true}, {"chatRows", QVariantList()}, {"dialogRows", QVariantList()}}},
        {"Invite a friend to a group chat",
         [](test::ScreenStateProbe&) -> QObject* {
             return new InviteToGroupChatPageState([]() -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; });
         },
         {{"loading", true}, {"rows", QVariantList()}, {"busy", false}, {"error", QString()}}},
    });
}

}  // namespace
}  // namespace quorvinel
