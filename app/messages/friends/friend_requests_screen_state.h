#pragma once

// The friend requests page: the requests received and sent, in two tabs
// counted by the server's totals, with accept, reject and cancel behind
// one busy flag and a reload after each action.

#include "core/async/task.h"
#include "core/messages/friends_api.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

class FriendRequestsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY changed)
    Q_PROPERTY(QString incomingTabLabel READ incomingTabLabel NOTIFY changed)
    Q_PROPERTY(QString outgoingTabLabel READ outgoingTabLabel NOTIFY changed)
    Q_PROPERTY(QVariantList incomingRows READ incomingRows NOTIFY changed)
    Q_PROPERTY(QVariantList outgoingRows READ outgoingRows NOTIFY changed)
    // Bumped when the decoration catalogue arrived: frames resolve anew.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit FriendRequestsScreenState(QObject* parent = nullptr);
    ~FriendRequestsScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();
    void dispose();
    bool isShown() const { return started_ && !disposed_; }

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    Task<void> reload();
    enum class Action { Accept, Reject, Cancel };
    Task<void> runAction(Action action, FriendRequest request);

    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasPage() const { return page_.has_value(); }
    const std::optional<FriendRequestsPage>& page() const { return page_; }
    // The page's requests of one direction, in the reply's order; an
    // unknown direction is in neither.
    QList<FriendRequest> incoming() const;
    QList<FriendRequest> outgoing() const;
    QString incomingTabLabel() const;
    QString outgoingTabLabel() const;
    QVariantList incomingRows() const;
    QVariantList outgoingRows() const;
    int revision() const { return revision_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void accept(double requestId);
    Q_INVOKABLE void reject(double requestId);
    Q_INVOKABLE void cancel(double requestId);
    Q_INVOKABLE void openProfile(double userId);
    // "Сообщение" of a sent request.
    Q_INVOKABLE void openDialog(double requestId);
    // A row of the conversations rail.
    Q_INVOKABLE void openRailDialog(const QVariant& row);
    Q_INVOKABLE static bool showsRail(double windowWidth);
    Q_INVOKABLE static double railWidth(double windowWidth, double windowHeight);

signals:
    void viewChanged();
    void changed();

private:
    void notify();
    void toast(const QString& text);
    std::optional<FriendRequest> requestById(qint64 id) const;
    void launchAction(Action action, double requestId);
    QVariantList rowsOf(const QList<FriendRequest>& requests) const;

    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool disposed_ = false;
    bool loading_ = true;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<FriendRequestsPage> page_;
    int revision_ = 0;
};

}  // namespace quorvinel
