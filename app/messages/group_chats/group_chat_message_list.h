#pragma once

// The messages of one open group chat as the list shows them: newest first,
// merged page by page without duplicates, new messages held back while the
// user reads older ones, deletions applied, the known ids reported back in a
// rotating window, and the unread count. The screen owns one for as long as
// it is shown; everything runs on the UI thread and never waits.

#include "core/messages/group_chat_records.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

class GroupChatMessageList {
public:
    static constexpr int kMaxKnownIds = 250;

    // What the rest of the screen holds and this list reads or clears.
    struct ScreenLinks {
        qint64 userId = 0;             // the signed-in user; 0 for none
        QSet<qint64> queuedLocalIds;   // local ids the outgoing queue still holds
        std::optional<qint64> replyTargetId;
        std::optional<qint64> editTargetId;
        std::optional<qint64> highlightedMessageId;
        bool followNewest = true;
        bool positioningToUnread = false;
    };
    ScreenLinks links;

    const QList<GroupChatMessage>& messages() const { return messages_; }
    const QString& messagesSignature() const { return signature_; }
    const QMap<qint64, GroupChatMessage>& bufferedNewById() const { return buffered_; }
    qint64 maxKnownMessageId() const { return maxKnownMessageId_; }
    int knownIdsCursor() const { return knownIdsCursor_; }
    std::optional<qint64> unreadDividerMessageId() const { return unreadDividerMessageId_; }
    bool showUnreadDivider() const { return showUnreadDivider_; }

    // False, and nothing changes, when the list's signature is the same.
    bool setMessagesIfChanged(QList<GroupChatMessage> list);
    // Always replaces, without comparing.
    void replaceMessages(QList<GroupChatMessage> list);

    bool mergeMessages(const QList<GroupChatMessage>& incoming);
    bool isLocalEchoOf(const GroupChatMessage& local, const GroupChatMessage& confirmed) const;
    bool bufferNewMessages(const QSet<qint64>& shownIds, const QList<GroupChatMessage>& incoming);
    bool flushBufferedNew();
    bool applyDeletedIds(const QList<qint64>& ids);
    QList<qint64> knownIdsWindow(int limit);
    qint64 highestKnownId() const;
    void raiseMaxKnownId(qint64 id) { maxKnownMessageId_ = std::max(maxKnownMessageId_, id); }
    // A load or a newest-page reload sets the cursor outright.
    void setMaxKnownMessageId(qint64 id) { maxKnownMessageId_ = std::max<qint64>(0, id); }
    int unreadCount() const;
    void noteFirstUnread(const QSet<qint64>& shownIds, const QList<GroupChatMessage>& incoming);

    QSet<qint64> shownIds() const;
    void setUnreadDivider(std::optional<qint64> messageId);
    void clearUnreadDivider() { setUnreadDivider(std::nullopt); }
    void resetKnownIdsCursor() { knownIdsCursor_ = 0; }
    // Everything back to the start, as at a switch of the evening session.
    void clear();

private:
    bool isOwn(const GroupChatMessage& m) const { return links.userId > 0 && m.userId == links.userId; }
    bool countsAsUnread(const GroupChatMessage& m) const { return !m.isSystem && !isOwn(m); }

    QList<GroupChatMessage> messages_;
    QString signature_;
    QMap<qint64, GroupChatMessage> buffered_;
    qint64 maxKnownMessageId_ = 0;
    int knownIdsCursor_ = 0;
    std::optional<qint64> unreadDividerMessageId_;
    bool showUnreadDivider_ = false;
};

// Index 0 is drawn at the bottom unless the chat message order is "top".
bool isMessageListReversed();

}  // namespace quorvinel
