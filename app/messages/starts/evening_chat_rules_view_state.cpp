#include "messages/starts/evening_chat_rules_view_state.h"

#include "core/messages/conversation_mutes.h"

namespace quorvinel {

EveningChatRulesViewState::EveningChatRulesViewState(qint64 chatId, QObject* parent)
    : QObject(parent), chatId_(chatId) {}

void EveningChatRulesViewState::onStart() {
    reminderOn_ = EveningChatRegistry::isOptedIn(chatId_);
    emit changed();
}

}  // namespace quorvinel
