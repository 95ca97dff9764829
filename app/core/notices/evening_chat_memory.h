#pragma once

// The evening chats of a fetched chat list join the known evening chats, so
// their messages raise no toasts. Least form of the evening-chat registry's
// remember step: the opt-in state stays with the group-chat screens.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QList>

namespace quorvinel {

// Special type "evening", or the title "вечерний чатик" / "вечерний чат".
bool isEveningGroupChat(const GroupChat& chat);
// Adds the positive ids of the evening chats to the known set and stores the
// set under its key when it grew.
Task<void> rememberEveningChatsFromChats(QList<GroupChat> chats);

}  // namespace quorvinel
