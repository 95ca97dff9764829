#pragma once

// Group chats and personal dialogs as the server lists them, the rows the
// conversation lists show, and the state of one conversation list.

#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorvinel {

// null → ""; anything else its text form.
QString textOrEmpty(const Json& value);
// The text form as an integer, white space around ignored; 0 otherwise.
qint64 parseIntText(const Json& value);
// null → none; else the text form.
std::optional<QString> textOrNone(const Json& value);
// null or a text that is no integer → none; else the integer.
std::optional<qint64> intOrNone(const Json& value);
// The stored JSON forms of those two: null for none.
Json jsonOrNull(const std::optional<QString>& text);
Json jsonOrNull(const std::optional<qint64>& number);
// Unix seconds as a local date-time. A value beyond the date range reads as
// the epoch start, like a missing one, so one wild field never fails a list.
QDateTime dateTimeFromUnixSecondsInt(qint64 seconds);
// Unix seconds or milliseconds (numbers or digit texts, a digit head before a
// "-"), or a date text; none for 0, negatives and unreadable values.
std::optional<QDateTime> parseFlexibleDateTime(const Json& value);

// Runs of white space as one space, trimmed, lower-cased.
QString normalizedTitleKey(const QString& title);

struct GroupChat;

// The fields GroupChat::copyWith may replace; unset ones keep their value.
struct GroupChatChanges {
    std::optional<QString> title;
    std::optional<QString> avatar;
    std::optional<qint64> messageRetentionMonths;
    std::optional<qint64> pinnedMessageId;
    std::optional<qint64> lastMessageId;
    std::optional<QDateTime> lastMessageAt;
    std::optional<QString> lastText;
    std::optional<QString> specialType;
    std::optional<QString> timeOpenFrom;
    std::optional<QString> timeOpenTo;
    std::optional<QString> timeZone;
    std::optional<bool> eveningOpenAlertEnabled;
};

struct GroupChat {
    qint64 id = 0;
    QString title;
    std::optional<QString> avatar;
    qint64 creatorId = 0;
    qint64 membersCount = 0;
    qint64 onlineCount = 0;
    qint64 messageRetentionMonths = 0;  // 0, 1, 3 or 6
    bool isClosed = false;
    qint64 pinnedMessageId = 0;
    qint64 lastMessageId = 0;
    qint64 lastUserId = 0;
    QDateTime lastMessageAt;
    QString lastText;
    qint64 myRole = 0;
    qint64 unread = 0;
    bool myBlocked = false;
    bool myBlockIsPermanent = false;
    std::optional<QDateTime> myBlockExpiresAt;
    QString specialType;  // "evening" marks the evening chat
    bool timeIsOpen = false;
    QString timeOpenFrom;
    QString timeOpenTo;
    QString timeZone;
    std::optional<QDateTime> timeNextOpen;
    std::optional<QDateTime> timeNextClose;
    bool eveningOpenAlertEnabled = false;
    QString eveningSessionKey;

    static GroupChat fromJson(const Json& map);
    GroupChat copyWith(const GroupChatChanges& changes) const;
    // The one evening-chat test: special type "evening", or the title (white
    // space runs as one blank, trimmed, lower-cased) "вечерний чатик" or
    // "вечерний чат".
    bool isEveningChat() const;
    bool operator==(const GroupChat&) const = default;
};

// Ids below 1 and repeated ids dropped (the first wins); one evening chat
// kept, first: the first met, or a later one whose special type is "evening".
QList<GroupChat> normalizeGroupChatList(const QList<GroupChat>& chats);

struct PmDialog {
    qint64 peerId = 0;
    QString peerName;
    std::optional<QString> avatar;
    std::optional<UserProfile> peer;
    std::optional<qint64> peerGroupId;
    QString lastText;
    QDateTime lastMessageAt;
    qint64 unread = 0;
    QString folder;
    qint64 lastSenderId = 0;

    static PmDialog fromJson(const Json& map);
    bool operator==(const PmDialog&) const = default;
};

// The dialog list load's row mapping: a copy whose avatar keys all hold the
// normalised first avatar, through normalizeUserJson.
Json preparePmDialogJson(const Json& row);
// The group chat list load's row mapping: the chat with its avatar normalised
// ("" when there is none).
GroupChat groupChatFromListRow(const Json& row);

// The address with "v=" and the session's avatar cache-bust value appended;
// none for none or a blank text.
std::optional<QString> siteUrlWithAvatarCacheBust(const std::optional<QString>& url);

struct GroupChatListItem {
    Q_GADGET
    Q_PROPERTY(qint64 chatId MEMBER chatId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString avatar READ qmlAvatar CONSTANT)
    Q_PROPERTY(qint64 unread MEMBER unread CONSTANT)
    Q_PROPERTY(QDateTime lastMessageAt MEMBER lastMessageAt CONSTANT)
    Q_PROPERTY(QString lastText MEMBER lastText CONSTANT)

public:
    qint64 chatId = 0;
    QString title;
    std::optional<QString> avatar;
    qint64 unread = 0;
    QDateTime lastMessageAt;
    QString lastText;

    static GroupChatListItem fromGroupChat(const GroupChat& chat);
    GroupChatListItem withUnreadCleared() const;
    qint64 rowId() const { return chatId; }
    bool operator==(const GroupChatListItem&) const = default;

private:
    QString qmlAvatar() const { return avatar.value_or(QString()); }
};

struct PmDialogListItemChanges {
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<qint64> userGroupId;
    std::optional<QString> lastText;
    std::optional<QDateTime> lastMessageAt;
};

struct PmDialogListItem {
    Q_GADGET
    Q_PROPERTY(qint64 peerId MEMBER peerId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QVariant peer READ qmlPeer CONSTANT)
    Q_PROPERTY(QVariant userGroupId READ qmlUserGroupId CONSTANT)
    Q_PROPERTY(qint64 unread MEMBER unread CONSTANT)
    Q_PROPERTY(QDateTime lastMessageAt MEMBER lastMessageAt CONSTANT)
    Q_PROPERTY(QString lastText MEMBER lastText CONSTANT)

public:
    qint64 peerId = 0;
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<UserProfile> peer;
    std::optional<qint64> userGroupId;
    qint64 unread = 0;
    QDateTime lastMessageAt;
    QString lastText;

    static PmDialogListItem fromDialog(const PmDialog& dialog);
    PmDialogListItem copyWith(qint64 unread, const PmDialogListItemChanges& changes = {}) const;
    qint64 rowId() const { return peerId; }
    bool operator==(const PmDialogListItem&) const = default;

private:
    QString qmlAvatarUrl() const { return avatarUrl.value_or(QString()); }
    QVariant qmlPeer() const { return peer ? QVariant::fromValue(*peer) : QVariant(); }
    QVariant qmlUserGroupId() const { return userGroupId ? QVariant(*userGroupId) : QVariant(); }
};

// A row the list showed read (0 unread) stays read after a reload that counts
// unread messages only while its last message is the same one (same time and
// text): a new message shows its count. `previous` holds the rows of the
// state before the load, by id.
GroupChatListItem keepRowRead(const GroupChatListItem& row, const QHash<qint64, GroupChatListItem>& previous);
PmDialogListItem keepRowRead(const PmDialogListItem& row, const QHash<qint64, PmDialogListItem>& previous);

template <class Row>
QHash<qint64, Row> rowsById(const QList<Row>& rows) {
    QHash<qint64, Row> byId;
    for (const Row& row : rows) {
        if (!byId.contains(row.rowId())) byId.insert(row.rowId(), row);
    }
    return byId;
}

template <class Row>
struct ConversationListChanges {
    std::optional<QList<Row>> items;
    std::optional<bool> isLoading;
    std::optional<bool> isLoadingMore;
    std::optional<bool> loaded;
    std::optional<bool> hasMore;
    std::optional<QString> error;
    bool clearError = false;  // wins over `error`
};

// One conversation list as its screens show it. Default: the empty state.
template <class Row>
struct ConversationListState {
    QList<Row> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool loaded = false;
    bool hasMore = false;
    std::optional<QString> error;

    ConversationListState copyWith(const ConversationListChanges<Row>& c) const {
        ConversationListState s = *this;
        if (c.items) s.items = *c.items;
        if (c.isLoading) s.isLoading = *c.isLoading;
        if (c.isLoadingMore) s.isLoadingMore = *c.isLoadingMore;
        if (c.loaded) s.loaded = *c.loaded;
        if (c.hasMore) s.hasMore = *c.hasMore;
        if (c.clearError) s.error.reset();
        else if (c.error) s.error = *c.error;
        return s;
    }
    bool operator==(const ConversationListState&) const = default;
};

using PmDialogListState = ConversationListState<PmDialogListItem>;
using GroupChatListState = ConversationListState<GroupChatListItem>;

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::GroupChatListItem)
Q_DECLARE_METATYPE(quorvinel::PmDialogListItem)
Q_DECLARE_METATYPE(quorvinel::GroupChat)
