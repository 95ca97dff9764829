#pragma once

// The users the signed-in user blocked in personal messages, newest block
// first, each with its own unblock (one request per user at a time). A
// failed load keeps the entries it had; results after the page closed
// change nothing.

#include "core/async/task.h"
#include "core/messages/messages_api.h"
#include "core/messages/pm_blocked_user.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// The page's calls (the server's and the app's by default; a test's unset
// members fall back to them).
struct PmBlockedUsersApi {
    std::function<Task<QList<PmBlockedUser>>(qint64 userId)> getBlockedUsers;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> removeBlock;
    std::function<void(qint64 userId)> openProfile;

    static PmBlockedUsersApi defaults();
    // Test seam: what pages made by the view use (none: the defaults).
    static void setForTesting(std::optional<PmBlockedUsersApi> api);
    static PmBlockedUsersApi current();
};

class PmBlockedUsersScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // Maps of userId, name, subtitle, unblocking and the avatar's photoUrl,
    // placeholderName, framePath, decorationPath.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit PmBlockedUsersScreenState(QObject* parent = nullptr);
    explicit PmBlockedUsersScreenState(PmBlockedUsersApi api, QObject* parent = nullptr);

    void start();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    Task<void> load();
    Task<void> unblock(PmBlockedUser entry);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void unblockFromView(double userId);
    Q_INVOKABLE void openProfileFromView(double userId);
    // "Неизвестно" for the epoch, else dd.MM.yyyy HH:mm in local time.
    static QString formatBlockedAt(const QDateTime& when);

    bool loading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    bool hasError() const { return error_.has_value(); }
    const QList<PmBlockedUser>& entries() const { return entries_; }
    const QSet<qint64>& unblocking() const { return unblocking_; }
    QVariantList rows() const;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void changed();
    // A 4 s notice of this text (translated already).
    void toastRequested(const QString& text);

private:
    void rebuild();
    QString qmlError() const { return error_.value_or(QString()); }

    PmBlockedUsersApi api_;
    bool started_ = false;
    bool mounted_ = true;
    bool loading_ = true;
    std::optional<QString> error_;
    QList<PmBlockedUser> entries_;
    QSet<qint64> unblocking_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
