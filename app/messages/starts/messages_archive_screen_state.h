#pragma once

// The archived conversations page: the archive with, for a signed-in user,
// the dialogs and chats it names (200 of each) and the archived peers'
// profiles (fetched once per page life, one at a time); the search filter
// (trimmed; a change of blanks at the ends is no change); the rows of both
// tabs; opening a row (the page reloads when it returns) and restoring an
// entry with the mute it had before it was archived.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/messages_archive.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// What the page reaches beyond the archive store (the app's by default;
// a test's unset members fall back to them).
struct MessagesArchiveLoads {
    std::function<Task<MessagesArchive>()> archive;
    std::function<Task<QList<PmDialog>>(qint64 userId)> dialogs;
    std::function<Task<QList<GroupChat>>(qint64 userId)> chats;
    std::function<Task<UserProfile>(qint64 userId)> profile;
    std::function<Task<MessagesArchive>(qint64 peerId)> removePmPeer;
    std::function<Task<MessagesArchive>(qint64 chatId)> removeGroupChat;
    std::function<Task<void>(qint64 peerId, bool muted)> setPmPeerMuted;
    std::function<Task<void>(qint64 chatId, bool muted)> setGroupChatMuted;
    std::function<Task<void>(bool muted, qint64 peerId, qint64 userId)> setPmPushMute;
    std::function<Task<void>(qint64 chatId, bool muted, qint64 userId)> setGroupChatPushMute;
    // The pages a row opens; each completes when its page is gone.
    std::function<Task<void>(qint64 peerId, QString name, QString avatar, std::optional<qint64> groupId)> openPmDialog;
    std::function<Task<void>(qint64 chatId, QString title, QString avatar)> openGroupChat;

    static MessagesArchiveLoads defaults();
    // Test seam: what pages made by the view use (none: the defaults).
    static void setForTesting(std::optional<MessagesArchiveLoads> loads);
    static MessagesArchiveLoads current();
};

// A personal entry with the live dialog of that peer and the peer's profile.
struct ArchivedPmPeerRow {
    ArchivedConversation entry;
    std::optional<PmDialog> dialog;
    std::optional<UserProfile> profile;

    QString name() const;
    QString avatarUrl() const;
    QDateTime time() const;
    QString subtitle() const;
    std::optional<qint64> groupId() const;
    // What the row's avatar draws: photoUrl, placeholderName, framePath,
    // decorationPath.
    QVariantMap avatarView() const;
};

struct ArchivedGroupChatRow {
    ArchivedGroupChat entry;
    std::optional<GroupChat> chat;

    QString title() const;
    QString avatarUrl() const;
    QDateTime time() const;
    QString subtitle() const;
};

class MessagesArchiveScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ qmlLoadError NOTIFY changed)
    Q_PROPERTY(bool hasLoadError READ hasLoadError NOTIFY changed)
    Q_PROPERTY(QString query READ filterText NOTIFY changed)
    Q_PROPERTY(bool usersHintDismissed READ usersHintDismissed NOTIFY changed)
    Q_PROPERTY(bool chatsHintDismissed READ chatsHintDismissed NOTIFY changed)
    // Maps of id, name, avatar (see ArchivedPmPeerRow::avatarView), time,
    // subtitle.
    Q_PROPERTY(QVariantList pmRows READ qmlPmRows NOTIFY changed)
    Q_PROPERTY(QVariantList chatRows READ qmlChatRows NOTIFY changed)

public:
    static constexpr int kListLimit = 200;

    explicit MessagesArchiveScreenState(QObject* parent = nullptr);
    explicit MessagesArchiveScreenState(MessagesArchiveLoads loads, QObject* parent = nullptr);

    void start();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    // The search controller's text changed.
    Q_INVOKABLE void onSearchChanged(const QString& text);
    Task<void> loadArchive();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void dismissUsersHint();
    Q_INVOKABLE void dismissChatsHint();

    // The shown rows of each tab, in the archive's order.
    QList<ArchivedPmPeerRow> pmRows() const;
    QList<ArchivedGroupChatRow> chatRows() const;

    // Opening does not restore; the page reloads when the opened one returns.
    Task<void> openPmPeer(qint64 peerId);
    Task<void> openGroupChat(qint64 chatId);
    Q_INVOKABLE void openPmPeerFromView(double peerId);
    Q_INVOKABLE void openGroupChatFromView(double chatId);
    Task<void> restorePmPeer(qint64 peerId);
    Task<void> restoreGroupChat(qint64 chatId);
    Q_INVOKABLE void restorePmPeerFromView(double peerId);
    Q_INVOKABLE void restoreGroupChatFromView(double chatId);

    QString filterText() const { return filterText_; }
    const MessagesArchive& archive() const { return archive_; }
    const QList<PmDialog>& dialogs() const { return dialogs_; }
    const QList<GroupChat>& chats() const { return chats_; }
    const QHash<qint64, UserProfile>& profiles() const { return profiles_; }
    bool loading() const { return loading_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    bool hasLoadError() const { return loadError_.has_value(); }
    bool usersHintDismissed() const { return usersHintDismissed_; }
    bool chatsHintDismissed() const { return chatsHintDismissed_; }
    int buildCount() const { return buildCount_; }

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void changed();
    // A 4 s notice of this text (translated already).
    void toastRequested(const QString& text);

private:
    void rebuild();
    bool matches(const QString& archived, const std::optional<QString>& live) const;
    QString qmlLoadError() const { return loadError_.value_or(QString()); }
    QVariantList qmlPmRows() const;
    QVariantList qmlChatRows() const;

    MessagesArchiveLoads loads_;
    bool started_ = false;
    bool mounted_ = true;
    bool loading_ = true;
    std::optional<QString> loadError_;
    quint64 generation_ = 0;
    QString filterText_;
    MessagesArchive archive_;
    QList<PmDialog> dialogs_;
    QList<GroupChat> chats_;
    QHash<qint64, UserProfile> profiles_;
    bool usersHintDismissed_ = false;
    bool chatsHintDismissed_ = false;
    int buildCount_ = 0;
};

}  // namespace quorvinel
