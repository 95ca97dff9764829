#pragma once

// The invite-to-chat sheet's state: the chats the user may invite into (as
// creator or moderator), loaded when the sheet starts, and one invitation
// at a time with the server's verdict as a notice. The sheet closes with
// true once the user was added.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/messages_api.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvinel {

// The chats offered: own role 1 or 2, not the evening chat, not blocked
// there; creators' chats first, then by the newer last message.
QList<GroupChat> offeredInviteChats(QList<GroupChat> chats);

class InviteToGroupChatPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet's opener")
    Q_PROPERTY(bool loading READ loadingChats NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString userAvatarUrl READ userAvatarUrl CONSTANT)
    // Resolved on every rebuild: the catalogue may only know them later.
    Q_PROPERTY(QString userDecorationPath READ userDecorationPath NOTIFY changed)
    Q_PROPERTY(QString userFramePath READ userFramePath NOTIFY changed)

public:
    using ChatsLoader = std::function<Task<QList<GroupChat>>()>;
    // Sends the invitation of the sheet's user into a chat.
    using Inviter = std::function<Task<GroupChatAddVerdict>(qint64 chatId)>;
    explicit InviteToGroupChatPageState(ChatsLoader loadChats, QObject* parent = nullptr);

    // The sheet's user and what inviting needs; a sheet without an inviter
    // only lists.
    void setUser(QString name, QString avatarUrl) {
        userName_ = std::move(name);
        userAvatarUrl_ = std::move(avatarUrl);
    }
    // The user's avatar decoration (when allowed) and frame for the header.
    void setUserDecorations(const UserProfile& user);
    void setInviter(Inviter inviter) { inviter_ = std::move(inviter); }
    // A tap sends nothing while nobody is signed in (the sheet may outlive a sign-out).
    void setSignedIn(std::function<bool()> signedIn) { signedIn_ = std::move(signedIn); }
    void setToast(std::function<void(QString)> toast) { toast_ = std::move(toast); }

    Q_INVOKABLE void onStart();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    // Never throws: a failure becomes the error text.
    Task<void> loadChats();
    Q_INVOKABLE void reload();
    // Never throws; does nothing while an invitation is under way.
    Task<void> inviteInto(GroupChat chat);
    Q_INVOKABLE void inviteAt(int index);

    bool loadingChats() const { return loading_; }
    bool busy() const { return busy_; }
    QString error() const { return error_; }
    const QList<GroupChat>& chats() const { return chats_; }
    QVariantList rows() const;
    QString userName() const { return userName_; }
    QString userAvatarUrl() const { return userAvatarUrl_; }
    QString userDecorationPath() const;
    QString userFramePath() const;
    int buildCount() const { return buildCount_; }

signals:
    void changed();
    // The user was added: the sheet closes with true.
    void added();

private:
    void rebuild();
    void notice(const QString& text);

    ChatsLoader loader_;
    Inviter inviter_;
    std::function<bool()> signedIn_;
    std::function<void(QString)> toast_;
    QString userName_;
    std::optional<QString> userDecorationKey_;
    std::optional<QString> userFrameKey_;
    QString userAvatarUrl_;
    bool started_ = false;
    bool mounted_ = true;
    // The first load shows as under way from the first frame.
    bool loading_ = true;
    bool busy_ = false;
    QString error_;
    quint64 generation_ = 0;
    QList<GroupChat> chats_;
    int buildCount_ = 0;
};

// The avatar text of a chat row without a picture: the title's first
// character in upper case, "#" for an empty title.
QString inviteChatLetter(const QString& title);

}  // namespace quorvinel
