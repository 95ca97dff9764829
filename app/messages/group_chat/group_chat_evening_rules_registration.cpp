// The conversation screen shows the evening chat's rules sheet (closed
// chat, its rules action) over the active window.

#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/recommend_anime_picker.h"

#include <QPointer>

namespace quorvinel {
namespace {

Task<void> showGroupEveningRulesSheet(GroupChatScreenState*, GroupChat record) {
    QPointer<QQuickItem> view(activeWindowContentItem());
    if (!view) co_return;
    // The state outlives the sheet by its own deleteLater below: a switch
    // still under way finishes against it.
    auto* state = new EveningChatRulesViewState(
        record,
        [](qint64 chatId, bool muted) -> Task<void> {
            co_await MessagesApi::setGroupChatPushMute(chatId, muted, UserSession::instance().currentUserId());
        },
        [view](QString text) {
            if (view) showAppToast(view, AppToastData{.message = text});
        });
    state->setSignedInCheck([] { return UserSession::instance().currentUserId() > 0; });
    co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/EveningChatRulesSheet.qml")),
                              {{QStringLiteral("state"), QVariant::fromValue<QObject*>(state)}});
    state->deleteLater();
}

const StartRoutineRegistration groupChatEveningRulesRoutine{
    {QStringLiteral("GroupChatScreenHooks.showEveningRules"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         if (!GroupChatScreenHooks::instance().showEveningRules)
             GroupChatScreenHooks::instance().showEveningRules = showGroupEveningRulesSheet;
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
