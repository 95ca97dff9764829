#pragma once

// One page of users in three modes: a user's friends, the friends shared
// with another user, and the service's friend suggestions; with the own
// friends as the conversations rail and as the dialog screen's side list.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {


class FriendUsersScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int mode READ qmlMode WRITE setQmlMode NOTIFY configurationChanged)
    Q_PROPERTY(double targetUserId READ qmlTargetUserId WRITE setQmlTargetUserId NOTIFY configurationChanged)
    Q_PROPERTY(double peerId READ qmlPeerId WRITE setQmlPeerId NOTIFY configurationChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The mode's page is held (the list page, or the suggestions page).
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList railRows READ railRows NOTIFY railChanged)
    Q_PROPERTY(bool railLoading READ railLoading NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static constexpr int kLimit = 100;
    static constexpr int kShownSuggestions = 10;

    explicit FriendUsersScreenState(QObject* parent = nullptr);
    ~FriendUsersScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();
    void dispose();
    bool isShown() const { return started_ && !disposed_; }

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    FriendUsersScreenMode mode() const { return mode_; }
    void setMode(FriendUsersScreenMode mode) { mode_ = mode; }
    void setTargetUserId(std::optional<qint64> id) { targetUserId_ = id; }
    void setPeerId(std::optional<qint64> id) { peerId_ = id; }

    Task<void> load();
    Task<void> sendRequest(qint64 userId);
    Task<void> inviteToGroupChat(UserProfile user);
    // The own friends as dialog rows, completed from the held dialogs.
    QList<PmDialogListItem> friendDialogRows() const;

    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasPage() const { return mode_ == FriendUsersScreenMode::Suggestions ? suggestions_.has_value() : list_.has_value(); }
    const std::optional<PagedResult<FriendEntry>>& listPage() const { return list_; }
    const std::optional<PagedResult<FriendSuggestion>>& suggestionsPage() const { return suggestions_; }
    const std::optional<PagedResult<FriendEntry>>& ownFriendsPage() const { return ownFriends_; }
    QList<FriendSuggestion> shownSuggestions() const;
    QVariantList rows() const;
    QVariantList railRows() const;
    bool railLoading() const { return loading_ && !ownFriends_; }
    int revision() const { return revision_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void addFriend(double userId);
    Q_INVOKABLE void invite(double userId);
    Q_INVOKABLE void openDialog(double userId);
    Q_INVOKABLE void openProfile(double userId);
    Q_INVOKABLE void openRailDialog(const QVariant& row);
    Q_INVOKABLE static bool showsRail(double windowWidth);
    Q_INVOKABLE static double railWidth(double windowWidth, double windowHeight);

signals:
    void viewChanged();
    void configurationChanged();
    void changed();
    void railChanged();

private:
    void notify();
    void toast(const QString& text);
    std::optional<UserProfile> userById(qint64 id) const;
    void openDialogWith(qint64 peerId, QString name, std::optional<QString> avatar, std::optional<qint64> groupId);
    int qmlMode() const { return int(mode_); }
    void setQmlMode(int mode);
    double qmlTargetUserId() const { return targetUserId_ ? double(*targetUserId_) : 0; }
    void setQmlTargetUserId(double id);
    double qmlPeerId() const { return peerId_ ? double(*peerId_) : 0; }
    void setQmlPeerId(double id);

    QPointer<QQuickItem> view_;
    FriendUsersScreenMode mode_ = FriendUsersScreenMode::Friends;
    std::optional<qint64> targetUserId_;
    std::optional<qint64> peerId_;
    bool started_ = false;
    bool disposed_ = false;
    bool loading_ = true;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<PagedResult<FriendEntry>> list_;
    std::optional<PagedResult<FriendSuggestion>> suggestions_;
    std::optional<PagedResult<FriendEntry>> ownFriends_;
    int revision_ = 0;
    QMetaObject::Connection dialogsConnection_;
};

}  // namespace quorvinel
