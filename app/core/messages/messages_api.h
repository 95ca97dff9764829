#pragma once

// The message calls of the server, one operation per method: the two
// conversation lists, and the requests on one personal dialog.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/pm_thread_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// The block relation between the signed-in user and one peer.
struct PmBlockState {
    bool blockedByMe = false;
    bool blockedMe = false;

    // A "result" that is not a map gives both false; the flags read 1, "1",
    // true and "true" as set.
    static PmBlockState fromJson(const Json& result);
    bool operator==(const PmBlockState&) const = default;
};

struct MessagesApi {
    // Fail with the reply's "message" or a fixed text unless "status" is
    // exactly "success". "sort_mode" is sent only when given and not blank.
    static Task<QList<PmDialog>> getPmDialogs(int limit, int start, qint64 userId,
                                              std::optional<QString> sortMode = std::nullopt);
    // Avatars normalised, the list normalised (one evening chat, first), and
    // the evening chats remembered before it returns.
    static Task<QList<GroupChat>> getGroupChats(int limit, int start, qint64 userId,
                                                std::optional<QString> sortMode = std::nullopt);

    static Task<void> clearPmDialog(qint64 peerId, qint64 userId);
    static Task<PmBlockState> setPmUserBlock(qint64 peerId, qint64 userId);
    static Task<PmBlockState> removePmUserBlock(qint64 peerId, qint64 userId);
    // "muted" goes as "1" or "0".
    static Task<void> setPmPushMute(bool muted, qint64 peerId, qint64 userId);
    static Task<PmBlockState> getPmBlockState(qint64 peerId, qint64 userId);

    // The thread with one peer, newest first; "before_id" only above 0.
    static Task<PmThreadPage> getPmThread(qint64 peerId, int limit, bool markRead, qint64 beforeId, qint64 userId);
    // What is newer than `afterId`, with the typing state and which of the
    // known ids (the 250 largest) were deleted. Below 1 it is the newest 10.
    static Task<PmThreadPage> getPmThreadAfter(qint64 afterId, QList<qint64> knownIds, bool markRead, qint64 peerId,
                                               qint64 userId);
    // The messages of a window around one message, oldest first.
    static Task<QList<PmMessage>> getPmThreadAround(qint64 messageId, qint64 peerId, qint64 userId);
    static Task<void> setPmTyping(qint64 peerId, bool typing, qint64 userId);
};

// The newest 20 messages, nothing marked read.
Task<QList<PmMessage>> fetchLatestPmMessages(qint64 peerId, qint64 userId);

// The rows of a list reply's "result": its "items", else "list", else the
// result itself; only maps, nothing when that is not a list.
QList<Json> conversationRowsOf(const Json& result);

// The request map every message call starts with: "method", "user_id" and
// the user's hash.
Task<Json> messagesRequestMap(const char* method, qint64 userId);
// Sends the map; the reply's "result" when "status" is exactly "success",
// else fails with the reply's "message" or `failureText`.
Task<Json> sendMessagesRequest(Json map, QString failureText);

}  // namespace quorvinel
