// The conversation screen's "Управление" and info buttons open the
// management screen; the hub's "Создать беседу" opens the creation screen.

#include "core/startup/start_routines.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/hub/messages_hub_hooks.h"

namespace quorvinel {
namespace {

const QUrl kManageScreen(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/GroupChatManageScreen.qml"));
const QUrl kCreateScreen(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/GroupChatCreateScreen.qml"));

const StartRoutineRegistration groupManageRoutine{
    {QStringLiteral("GroupChatManage.pages"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         GroupChatScreenHooks& hooks = GroupChatScreenHooks::instance();
         if (!hooks.openManagement) {
             hooks.openManagement = [](GroupChatScreenState* screen, GroupChat record, bool infoOnly) -> Task<bool> {
                 const QVariant result = co_await pushPageAndAwait(
                     qobject_cast<QQuickItem*>(screen ? screen->parent() : nullptr), kManageScreen,
                     {{QStringLiteral("chat"), QVariant::fromValue(record)}, {QStringLiteral("infoOnly"), infoOnly}});
                 co_return result.toBool();
             };
         }
         MessagesHubPages& pages = messagesHubPages();
         if (!pages.createGroupChat) {
             pages.createGroupChat = [](QQuickItem* view) -> Task<std::optional<GroupChat>> {
                 const QVariant result = co_await pushPageAndAwait(view, kCreateScreen, {});
                 if (!result.canConvert<GroupChat>()) co_return std::nullopt;
                 co_return result.value<GroupChat>();
             };
         }
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
