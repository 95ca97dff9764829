#pragma once

// The invite dialog of an open room: one page of the user's friends to pick
// from, and the ids picked, in the order they were ticked. It sends nothing
// itself: the room screen invites the ids it answers.

#include "core/async/task.h"
#include "core/messages/friends_api.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// The friend pickers' columns for QML: lists of friend indexes.
class FriendPickLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A width of 0 or less stands for an unbounded one.
    Q_INVOKABLE QVariantList columns(int count, double width) const;
};

class WatchRoomInviteDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool friendsLoading READ friendsLoading NOTIFY changed)
    Q_PROPERTY(QString friendsError READ friendsError NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QVariantList friends READ friendRows NOTIFY changed)
    Q_PROPERTY(QVariantList selectedIds READ selectedIdList NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
    static constexpr int kPageSize = 100;
    using FriendsRead = std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 userId, int start)>;

    explicit WatchRoomInviteDialogState(QObject* parent = nullptr);
    ~WatchRoomInviteDialogState() override;

    // Test seam; none: FriendsApi::getFriendsList.
    void setFriendsReadForTesting(FriendsRead read) { read_ = std::move(read); }

    bool friendsLoading() const { return loading_; }
    QString friendsError() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    const QList<FriendEntry>& friends() const { return friends_; }
    QVariantList friendRows() const;
    const QList<qint64>& selected() const { return selected_; }
    QVariantList selectedIdList() const;
    bool canSend() const { return !selected_.isEmpty(); }

    Q_INVOKABLE void start();
    Task<void> loadFriends();
    Q_INVOKABLE void retry();
    // A new opening: nothing ticked, the friends read again.
    Q_INVOKABLE void restart();
    Q_INVOKABLE void setChosen(qint64 userId, bool chosen);

signals:
    void changed();

private:
    FriendsRead read_;
    bool started_ = false;
    // The first frame shows the friends loading, not the empty list.
    bool loading_ = true;
    std::optional<QString> error_;
    QList<FriendEntry> friends_;
    QList<qint64> selected_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
