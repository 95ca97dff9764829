#pragma once

// The message calls of the server, one operation per method: the two
// conversation lists, and the requests on one personal dialog.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/evening_media.h"
#include "core/messages/group_chat_records.h"
#include "core/messages/pm_blocked_user.h"
#include "core/messages/pm_thread_records.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <exception>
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

// The reply of "getGroupChatPins": the raw pinned message maps and the
// evening session key the server answered with.
struct GroupChatPins {
    QList<Json> pins;
    QString sessionKey;
};

// One page of a chat's members as the server sends them (avatars
// normalised), with the total and whether more follow.
struct GroupChatMemberPage {
    QList<Json> items;
    qint64 total = 0;
    bool hasMore = false;
};

// The creation counters of the user's group chats: how many may be created,
// how many were, and how many chats the user is in (none when the reply has
// no total).
// The server's verdict on an invitation into a group chat.
struct GroupChatAddVerdict {
    qint64 added = 0;
    QStringList alreadyNames;
    QStringList blockedNames;
    // From "addGroupChatMembers"'s result: "added", else "added_count".
    static GroupChatAddVerdict fromJson(const Json& result);
};

struct GroupChatCounters {
    qint64 createLimit = 1;
    qint64 createdCount = 0;
    std::optional<qint64> totalCount;

    // From the reply's "result" (an empty map when it is not one).
    static GroupChatCounters fromJson(const Json& result);
    bool operator==(const GroupChatCounters&) const = default;
};

// One personal message to send: the text and the optional attachment
// fields (one file, or a JSON list of several).
// Written {nonce, text, peer} for a plain message: every field has its default.
struct PmSend {
    QString clientNonce{};
    QString text{};
    qint64 peerId = 0;
    QString attachmentBase64{};
    QString attachmentFilename{};
    QString attachmentMime{};
    QString attachmentItemsJson{};
};

struct MessagesApi {
    // Group chats. Every call checks "status" is exactly "success" and fails
    // with the reply's "message" or its own fixed text otherwise.
    static Task<GroupChatMessagePage> getGroupChatMessages(qint64 chatId, int limit, bool markRead, qint64 userId,
                                                           qint64 beforeId = 0);
    static Task<GroupChatMessagePage> getGroupChatMessagesAround(qint64 chatId, qint64 messageId, qint64 userId);
    // Below 1 it is the newest 10; "known_ids" holds the 250 largest.
    static Task<GroupChatMessagePage> getGroupChatMessagesAfter(qint64 chatId, qint64 afterId, QList<qint64> knownIds,
                                                                bool markRead, qint64 userId);
    static Task<GroupChatPins> getGroupChatPins(qint64 chatId, qint64 userId);
    // Written {text} or {text, nonce}: every field has its default.
    struct GroupChatSend {
        QString text{};
        QString clientNonce{};
        qint64 replyTo = 0;
        qint64 forwardFromChatId = 0;
        qint64 forwardFromMsgId = 0;
        qint64 forwardFromUserId = 0;
        std::optional<QString> attachmentItemsJson{};
    };
    static Task<Json> sendGroupChatMessage(qint64 chatId, GroupChatSend message, qint64 userId);
    static Task<void> editGroupChatMessage(qint64 chatId, qint64 messageId, QString text, qint64 userId);
    static Task<void> deleteGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId);
    static Task<void> pinGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId);
    static Task<void> unpinGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId);
    static Task<void> setGroupChatMessageReaction(qint64 chatId, qint64 messageId, QString reaction, qint64 userId);
    static Task<GroupChat> joinGroupChat(qint64 chatId, qint64 userId);
    static Task<GroupChat> getGroupChatInfo(qint64 chatId, qint64 userId);
    // A new chat of which the user is the creator; the avatar keys go only
    // when given and not blank. The chat comes as "result"."chat" or as
    // "result" itself.
    static Task<GroupChat> createGroupChat(QString title, QString avatarBase64, QString avatarFilename,
                                           qint64 userId);
    static Task<GroupChatMemberPage> getGroupChatMembers(qint64 chatId, int start, int limit, QString query,
                                                         qint64 userId);
    // The entries as the server sends them, in its order.
    static Task<QList<Json>> getGroupChatAudit(qint64 chatId, qint64 userId);
    static Task<QList<Json>> getGroupChatBlockedMembers(qint64 chatId, qint64 userId);
    static Task<void> removeGroupChatMemberBlock(qint64 chatId, qint64 targetUserId, qint64 userId);
    static Task<void> deleteGroupChat(qint64 chatId, qint64 userId);
    static Task<void> setGroupChatClosed(qint64 chatId, bool closed, qint64 userId);
    static Task<void> setGroupChatAvatar(qint64 chatId, QString avatarBase64, QString avatarFilename, qint64 userId);
    static Task<void> setGroupChatTitle(qint64 chatId, QString title, qint64 userId);
    static Task<void> setGroupChatModerator(qint64 chatId, qint64 targetUserId, bool isModerator, qint64 userId);
    static Task<void> setGroupChatMemberBlock(qint64 chatId, qint64 targetUserId, bool isPermanent,
                                              bool deleteMessages, qint64 durationSeconds, qint64 userId);
    static Task<void> setGroupChatMemberTitle(qint64 chatId, qint64 targetUserId, QString customTitle, qint64 userId);
    static Task<void> removeGroupChatMember(qint64 chatId, qint64 targetUserId, qint64 userId);
    static Task<void> reportGroupChat(qint64 chatId, QString reason, QString message, qint64 userId);
    // The result map (an empty map when it is none).
    static Task<Json> addGroupChatMembers(qint64 chatId, QList<qint64> userIds, qint64 userId);
    static Task<void> leaveGroupChat(qint64 chatId, qint64 userId);
    // "muted" "1" or "0"; the evening chat's reminder is the same switch.
    static Task<void> setGroupChatPushMute(qint64 chatId, bool muted, qint64 userId);
    // Months 0, 1, 3 or 6, checked before anything is sent; the number of
    // messages the change deleted.
    static Task<qint64> setGroupChatMessageRetention(qint64 chatId, int months, qint64 userId);
    // The evening chat's temporary photo, checked (evening_media.h).
    static Task<EveningPhoto> getEveningChatMedia(qint64 userId, qint64 chatId, QString mediaId, QString sessionKey);

    // Recommendations pass on "success" or "ok" in any case. The quota call
    // returns the whole reply for the quota reader.
    static Task<Json> getAnimeRecommendationQuota(qint64 userId);
    static Task<Json> sendAnimeRecommendation(QString targetType, qint64 targetId, QList<qint64> postIds,
                                              QString clientNonce, qint64 userId, qint64 replyTo = 0);
    static Task<Json> sendEveningAnimeRecommendation(qint64 chatId, QList<qint64> postIds, QString clientNonce,
                                                     qint64 replyTo, qint64 userId);

    // A network failure (the message may have arrived) rather than a refusal.
    static bool isTransientSendError(std::exception_ptr failure);

    // Fail with the reply's "message" or a fixed text unless "status" is
    // exactly "success". "sort_mode" is sent only when given and not blank.
    static Task<QList<PmDialog>> getPmDialogs(int limit, int start, qint64 userId,
                                              std::optional<QString> sortMode = std::nullopt);
    // Avatars normalised, the list normalised (one evening chat, first), and
    // the evening chats remembered before it returns.
    static Task<QList<GroupChat>> getGroupChats(int limit, int start, qint64 userId,
                                                std::optional<QString> sortMode = std::nullopt);
    // "getGroupChats" with limit 1, read for its counters only.
    static Task<GroupChatCounters> getGroupChatCounters(qint64 userId);

    static Task<void> clearPmDialog(qint64 peerId, qint64 userId);
    static Task<PmBlockState> setPmUserBlock(qint64 peerId, qint64 userId);
    static Task<PmBlockState> removePmUserBlock(qint64 peerId, qint64 userId);
    // "muted" goes as "1" or "0".
    static Task<void> setPmPushMute(bool muted, qint64 peerId, qint64 userId);
    static Task<PmBlockState> getPmBlockState(qint64 peerId, qint64 userId);
    // The dialog's auto-delete period in months: 0, 1, 3 or 6 (anything
    // else reads as 0). Setting another value fails before any request;
    // the set answers how many older messages went.
    static Task<int> getPmMessageRetention(qint64 peerId, qint64 userId);
    static Task<qint64> setPmMessageRetention(int months, qint64 peerId, qint64 userId);
    // The users the caller blocked ("result" a list, or a map's "items");
    // entries without a positive id are dropped.
    static Task<QList<PmBlockedUser>> getPmBlockedUsers(qint64 userId);
    // Mutes every personal message notification but the administration's;
    // "enabled" goes as "1" or "0".
    static Task<void> setUserPmGlobalMuteExceptAdmin(bool enabled, qint64 userId);

    // The thread with one peer, newest first; "before_id" only above 0.
    static Task<PmThreadPage> getPmThread(qint64 peerId, int limit, bool markRead, qint64 beforeId, qint64 userId);
    // What is newer than `afterId`, with the typing state and which of the
    // known ids (the 250 largest) were deleted. Below 1 it is the newest 10.
    static Task<PmThreadPage> getPmThreadAfter(qint64 afterId, QList<qint64> knownIds, bool markRead, qint64 peerId,
                                               qint64 userId);
    // The messages of a window around one message, oldest first.
    static Task<QList<PmMessage>> getPmThreadAround(qint64 messageId, qint64 peerId, qint64 userId);
    static Task<void> setPmTyping(qint64 peerId, bool typing, qint64 userId);
    // The reply's "result" map, else the whole reply. The attachment fields
    // go only when not blank, trimmed.
    static Task<Json> sendPm(PmSend message, qint64 userId);
    static Task<void> editPmMessage(qint64 messageId, QString text, qint64 userId);
    // "delete_for_all" "1" deletes it on both sides, "0" for the caller only.
    static Task<void> deletePmMessage(qint64 messageId, bool deleteForAll, qint64 userId);
    // "reaction" is a key, or "" to take the own one back.
    static Task<void> setPmMessageReaction(qint64 messageId, qint64 peerId, QString reaction, qint64 userId);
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
// The same check; the "result" map, else the whole reply.
Task<Json> sendMessagesRequestForRecord(Json map, QString failureText);

}  // namespace quorvinel
