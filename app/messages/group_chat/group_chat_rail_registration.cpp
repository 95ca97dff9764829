// The group chat screen shows the group chats rail beside the open chat.

#include "core/startup/start_routines.h"
#include "messages/group_chat/group_chat_screen_state.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration groupChatRailRoutine{
    {QStringLiteral("GroupChatScreenHooks.railView"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         GroupChatScreenHooks::instance().railView = QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Rail/GroupChatRail.qml"));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
