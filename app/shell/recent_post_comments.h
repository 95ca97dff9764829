#pragma once

// The wide dashboard's list of recent comments on the signed-in user's
// posts: the load, its guards and its state, held by the root screen.

#include "core/async/task.h"
#include "core/users/recent_post_comment.h"

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>
#include <QString>
#include <QVariantList>

namespace quorvinel {

// The recent comments on `ownerUserId`'s posts, asked for as `userId`. Fails
// with the reply's "message" unless its "status" is exactly "success".
Task<QList<RecentPostComment>> getRecentUserPostComments(qint64 ownerUserId, qint64 userId);

class RecentPostComments : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    // Empty while there is no error.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    static constexpr int kShownComments = 10;
    static inline const QString kLogContext = QStringLiteral("LegacyRootScreen._loadRecentPostComments");

    explicit RecentPostComments(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    const QList<RecentPostComment>& items() const { return items_; }
    QString error() const { return error_; }

    // Reloads the list, unless a load runs, nobody is signed in, the app is
    // offline or the last probe found the service unreachable. Never fails:
    // a failure is logged and becomes the error text; the list stays.
    Task<void> load();
    // Forgets the list and the error (a change of the signed-in user); a
    // load still running for the former user is dropped, and the next
    // user's load may start at once.
    void clear();
    void setItemsForTesting(QList<RecentPostComment> items) {
        items_ = std::move(items);
        emit changed();
    }
    void setLoadingForTesting(bool loading) {
        loading_ = loading;
        emit changed();
    }

signals:
    void changed();

private:
    QVariantList qmlItems() const;

    bool loading_ = false;
    // Raised by clear(): a reply for an older generation is another user's.
    quint64 generation_ = 0;
    QList<RecentPostComment> items_;
    QString error_;
};

}  // namespace quorvinel
