#pragma once

// The pages a group chat opens beyond its own screen.

#include "core/async/task.h"

namespace quorvinel {

// The search page over one chat's messages, labelled "Поиск по беседе…":
// the picked message's id, 0 when nothing was picked or nobody is signed in.
Task<qint64> openGroupChatSearch(qint64 userId, qint64 chatId);

}  // namespace quorvinel
