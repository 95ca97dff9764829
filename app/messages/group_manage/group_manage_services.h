#pragma once

// What the group chat management pages reach beyond themselves: the
// server's calls, the pickers and dialogs they await, the pages they push.
// The real ones by default; a test replaces any of them.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/messages_api.h"
#include "core/users/user_profile.h"

#include <QByteArray>
#include <QDateTime>
#include <QQuickItem>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

// One picked picture file: its name, its path (read later) or its bytes.
struct PickedImageFile {
    QString name;
    QString path;
    QByteArray bytes;
};

struct GroupManageServices {
    // Server calls.
    std::function<Task<GroupChat>(qint64 chatId, qint64 userId)> getGroupChatInfo;
    std::function<Task<GroupChatMemberPage>(qint64 chatId, int start, int limit, QString query, qint64 userId)>
        getGroupChatMembers;
    std::function<Task<QList<Json>>(qint64 chatId, qint64 userId)> getGroupChatAudit;
    std::function<Task<QList<Json>>(qint64 chatId, qint64 userId)> getGroupChatBlockedMembers;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, qint64 userId)> removeGroupChatMemberBlock;
    std::function<Task<void>(qint64 chatId, bool muted, qint64 userId)> setGroupChatPushMute;
    std::function<Task<qint64>(qint64 chatId, int months, qint64 userId)> setGroupChatMessageRetention;
    std::function<Task<void>(qint64 chatId, qint64 userId)> leaveGroupChat;
    std::function<Task<void>(qint64 chatId, qint64 userId)> deleteGroupChat;
    std::function<Task<void>(qint64 chatId, bool closed, qint64 userId)> setGroupChatClosed;
    std::function<Task<void>(qint64 chatId, QString base64, QString fileName, qint64 userId)> setGroupChatAvatar;
    std::function<Task<void>(qint64 chatId, QString title, qint64 userId)> setGroupChatTitle;
    std::function<Task<GroupChatAddVerdict>(qint64 chatId, QList<qint64> userIds, qint64 userId)> addGroupChatMembers;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, bool isModerator, qint64 userId)>
        setGroupChatModerator;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, qint64 userId)> removeGroupChatMember;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, bool permanent, bool deleteMessages, qint64 seconds,
                             qint64 userId)>
        setGroupChatMemberBlock;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, QString title, qint64 userId)> setGroupChatMemberTitle;
    std::function<Task<void>(qint64 chatId, QString reason, QString message, qint64 userId)> reportGroupChat;
    std::function<Task<GroupChat>(QString title, QString base64, QString fileName, qint64 userId)> createGroupChat;
    std::function<Task<void>()> bumpAvatarCacheBust;
    std::function<Task<void>()> refreshDecorCatalog;
    std::function<QDateTime()> now;

    // What the user is asked; every one answers none when dismissed.
    std::function<Task<std::optional<PickedImageFile>>()> pickImage;
    std::function<Task<std::optional<UserProfile>>(QQuickItem* view, QString fieldLabel)> pickUser;
    // True only for the confirming button.
    std::function<Task<bool>(QQuickItem* view, QString title, QString text, QString noText, QString yesText)> confirm;
    std::function<Task<std::optional<int>>(QQuickItem* view, int currentMonths)> pickRetention;
    std::function<Task<std::optional<QString>>(QQuickItem* view, QString currentTitle)> askChatName;
    // The block sheet for a member: "label", "seconds", "permanent" and
    // "delete_messages" of the chosen length.
    std::function<Task<std::optional<QVariantMap>>(QQuickItem* view, QString name)> pickMemberBlock;
    // The custom title dialog: the trimmed text, "" included.
    std::function<Task<std::optional<QString>>(QQuickItem* view, QString name, QString currentTitle)> askMemberTitle;
    // The report dialog: "reason" and the trimmed "message".
    std::function<Task<std::optional<QVariantMap>>(QQuickItem* view, QString chatTitle)> askChatReport;
    // The roles sheet's entries (QML maps); the chosen entry's id and, for
    // the switch, its new value.
    std::function<Task<std::optional<QVariantMap>>(QQuickItem* view, QVariantList entries)> showRolesSheet;

    // Pages.
    std::function<Task<bool>(QQuickItem* view, qint64 chatId, QString title)> openBlockedMembers;
    std::function<Task<void>(QQuickItem* view, qint64 chatId, QString title)> openActionHistory;
    std::function<void(QQuickItem* view, qint64 userId)> openPublicProfile;
    // A 4 s notice of already translated text.
    std::function<void(QQuickItem* view, QString text)> showToast;

    static GroupManageServices server();
    static GroupManageServices& current();
    // Back to the real ones.
    static void resetForTesting();
};

}  // namespace quorvinel
