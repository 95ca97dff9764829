// The conversation screen shows the evening chat's rules sheet (closed
// chat, its rules action) over the active window.

#include "core/startup/start_routines.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/recommend_anime_picker.h"

namespace quorvinel {
namespace {

Task<void> showGroupEveningRulesSheet(GroupChatScreenState*, GroupChat record) {
    co_await showEveningChatRulesSheet(activeWindowContentItem(), std::move(record));
}

const StartRoutineRegistration groupChatEveningRulesRoutine{
    {QStringLiteral("GroupChatScreenHooks.showEveningRules"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         if (!GroupChatScreenHooks::instance().showEveningRules)
             GroupChatScreenHooks::instance().showEveningRules = showGroupEveningRulesSheet;
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
