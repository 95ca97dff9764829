#pragma once

// The conversation list reads the unread polling needs: the signed-in user's
// personal dialogs and group chats, one page each.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QList>

namespace quorvinel {

struct MessagesApi {
    // Fail with the reply's "message" or a fixed text unless "status" is
    // exactly "success".
    static Task<QList<PmDialog>> getPmDialogs(int limit, int start, qint64 userId);
    static Task<QList<GroupChat>> getGroupChats(int limit, int start, qint64 userId);
};

// The rows of a list reply's "result": its "items", else "list", else the
// result itself; only maps, nothing when that is not a list.
QList<Json> conversationRowsOf(const Json& result);

}  // namespace quorvinel
