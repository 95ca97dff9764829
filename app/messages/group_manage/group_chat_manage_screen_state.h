#pragma once

// The management (or information) screen of one group chat: its picture,
// title and counts, the notification switch, the auto-delete period, the
// chat's actions by the viewer's standing, and its members in pages of 10,
// refreshed silently every 20 s while nothing covers the screen.

#include "core/async/clock.h"
#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "messages/group_manage/group_chat_manage_rules.h"
#include "messages/group_manage/group_chat_member.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace quorvinel {

class GroupChatManageScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    // The chat as the opener has it (a GroupChat).
    Q_PROPERTY(QVariant chat READ chatValue WRITE setChatValue)
    Q_PROPERTY(bool infoOnly MEMBER infoOnly_)
    // The view's size and whether its route is on top with nothing over it.
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY layoutChanged)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool topRoute MEMBER topRoute_)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double contentMaxWidth READ contentMaxWidth NOTIFY layoutChanged)

    Q_PROPERTY(QString screenTitle READ screenTitle CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QVariant rules READ rulesValue NOTIFY changed)
    Q_PROPERTY(bool evening READ evening NOTIFY changed)
    Q_PROPERTY(QString chatTitle READ chatTitle NOTIFY changed)
    Q_PROPERTY(QString chatAvatarUrl READ chatAvatarUrl NOTIFY changed)
    Q_PROPERTY(QString chatLetter READ chatLetter NOTIFY changed)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY changed)
    Q_PROPERTY(bool notificationsOn READ notificationsOn NOTIFY changed)
    Q_PROPERTY(QString retentionSubtitle READ retentionSubtitle NOTIFY changed)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY changed)
    Q_PROPERTY(QString addMemberSubtitle READ addMemberSubtitle NOTIFY changed)
    Q_PROPERTY(QString membersTitle READ membersTitle NOTIFY changed)
    Q_PROPERTY(bool membersLoading READ membersLoading NOTIFY changed)
    Q_PROPERTY(bool loadingMoreMembers READ loadingMoreMembers NOTIFY changed)
    Q_PROPERTY(bool hasMoreMembers READ hasMoreMembers NOTIFY changed)
    Q_PROPERTY(QString moreMembersLabel READ moreMembersLabel NOTIFY changed)
    Q_PROPERTY(QString emptyMembersText READ emptyMembersText NOTIFY changed)
    Q_PROPERTY(QVariantList memberRows READ memberRows NOTIFY changed)
    Q_PROPERTY(bool canModerate READ canModerate NOTIFY changed)
    Q_PROPERTY(bool canReport READ canReport NOTIFY changed)
    // The member search field's text, as typed.
    Q_PROPERTY(QString memberSearchText READ memberSearchText NOTIFY memberSearchTextChanged)

public:
    explicit GroupChatManageScreenState(QObject* parent = nullptr);
    ~GroupChatManageScreenState() override;
    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();
    Q_INVOKABLE void dispose();
    bool shown() const { return started_ && !disposed_; }

    QVariant chatValue() const { return QVariant::fromValue(chat_); }
    void setChatValue(const QVariant& value);
    void setChat(const GroupChat& chat) { chat_ = chat; }
    void setInfoOnly(bool infoOnly) { infoOnly_ = infoOnly; }
    void setView(QQuickItem* view) { view_ = view; }
    void setTopRoute(bool top) { topRoute_ = top; }
    double screenWidth() const { return width_; }
    double screenHeight() const { return height_; }
    void setScreenWidth(double width);
    void setScreenHeight(double height);
    bool wide() const { return isWideManageLayout(width_, height_); }
    bool compact() const { return wide() && isCompactManageLayout(width_, height_); }
    double contentMaxWidth() const { return manageContentMaxWidth(width_); }

    const GroupChat& chat() const { return chat_; }
    const QList<GroupChatMember>& members() const { return members_; }
    qint64 membersTotal() const { return membersTotal_; }
    int rebuilds() const { return rebuilds_; }
    bool refreshing() const { return refreshing_; }

    QString screenTitle() const;
    bool loading() const { return loading_; }
    bool hasError() const { return error_.has_value(); }
    QString errorText() const;
    bool busy() const { return busy_; }
    GroupChatManageVisibility visibility() const;
    QVariantMap rules() const { return visibility().toVariant(); }
    QVariant rulesValue() const { return rules(); }
    bool evening() const { return chat_.isEveningChat(); }
    bool siteAdmin() const;
    bool canModerate() const { return visibility().canModerate; }
    bool canReport() const;
    QString activeMemberQuery() const { return canModerate() ? memberQuery_ : QString(); }
    QString chatTitle() const { return chat_.title; }
    QString chatAvatarUrl() const;
    QString chatLetter() const;
    QString countsLine() const;
    bool notificationsOn() const;
    QString retentionSubtitle() const;
    bool isClosed() const { return chat_.isClosed; }
    QString addMemberSubtitle() const;
    QString membersTitle() const;
    bool membersLoading() const { return membersLoading_; }
    bool loadingMoreMembers() const { return loadingMoreMembers_; }
    bool hasMoreMembers() const { return hasMoreMembers_; }
    QString moreMembersLabel() const;
    QString emptyMembersText() const;
    QVariantList memberRows() const;
    QString memberSearchText() const { return memberSearchText_; }
    QString memberQuery() const { return memberQuery_; }
    int membersGeneration() const { return membersGeneration_; }
    bool memberSearchPending() const { return memberSearchDebounce_.isActive(); }
    // The viewer's standing for the member rules.
    GroupChatManageViewer viewer() const;
    QStringList memberActionItems(const GroupChatMember& member) const;
    bool canBlockMember(const GroupChatMember& member) const;
    QString memberRoleLine(const GroupChatMember& member) const;
    QString memberPresenceText(const GroupChatMember& member) const;

    // The full load: info and the first 10 members at once.
    Task<void> loadAll();
    // The 20 s tick's load; rebuilds only on a change.
    Task<void> refreshSilently();
    Task<void> loadMoreMembers();
    // The first members page for the applied query; the newest one wins.
    Task<void> loadMembers();
    // The search field's change handler and its clear button.
    void onMemberSearchChanged(const QString& text);
    void clearMemberSearch();

    Task<void> onMemberAction(GroupChatMember member, QString code);
    Task<void> setMemberModerator(GroupChatMember member, bool make);
    Task<void> kickMember(GroupChatMember member);
    Task<void> blockMember(GroupChatMember member);
    Task<void> editMemberTitle(GroupChatMember member);
    Task<void> reportChat();

    Task<void> toggleNotifications(bool on);
    Task<void> changeRetention();
    Task<void> leaveChat();
    Task<void> deleteChat();
    Task<void> setClosed(bool closed);
    Task<void> changeAvatar();
    Task<void> renameChat();
    Task<void> addMember();
    Task<void> addModerator();
    Task<void> openBlockedMembers();
    Task<void> openActionHistory();
    Task<void> openRolesSheet();

    // From the view.
    Q_INVOKABLE void requestNotifications(bool on);
    Q_INVOKABLE void requestRetention();
    Q_INVOKABLE void requestLeave();
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void requestClosed(bool closed);
    Q_INVOKABLE void requestAvatar();
    Q_INVOKABLE void requestRename();
    Q_INVOKABLE void requestAddMember();
    Q_INVOKABLE void requestAddModerator();
    Q_INVOKABLE void requestBlockedMembers();
    Q_INVOKABLE void requestActionHistory();
    Q_INVOKABLE void requestRolesSheet();
    Q_INVOKABLE void requestMoreMembers();
    Q_INVOKABLE void searchMembers(const QString& text) { onMemberSearchChanged(text); }
    Q_INVOKABLE void requestClearMemberSearch() { clearMemberSearch(); }
    // A member menu's entry for the loaded member `userId`.
    Q_INVOKABLE void requestMemberAction(double userId, const QString& code);
    Q_INVOKABLE void requestReport();
    // A member menu opened or closed: it covers the screen like a dialog.
    Q_INVOKABLE void setMemberMenuShown(bool shown) { covered_ = std::max(0, covered_ + (shown ? 1 : -1)); }
    // The list's scroll: what is left below the visible part.
    Q_INVOKABLE void onScroll(double contentHeight, double contentY, double viewHeight);
    Q_INVOKABLE void openProfile(double userId);

signals:
    void changed();
    void layoutChanged();
    // Apart from changed(), so typing does not rebuild the member rows.
    void memberSearchTextChanged();
    // The screen closes with true: the chat was left or deleted.
    void closeRequested(bool result);

private:
    Task<void> confirmThenClose(QString title, QString text, QString cancel, QString confirm,
                                std::function<Task<void>()> request);
    // Busy while `request` runs, then the screen reloads and `doneText`
    // (if any) is toasted; a failure is toasted instead.
    Task<void> requestThenReload(std::function<Task<void>()> request, QString doneText = {});
    void rebuild();
    void toast(const QString& text);
    qint64 userId() const;
    void startRefreshTimer();
    bool refreshMayRun() const;
    // Runs `action` unless nobody is signed in, while `covered_` counts the
    // dialog or page it awaits.
    template <typename F>
    void launchAction(F action);
    Task<void> runCovered(Task<void> work);
    // Busy, the request, the full reload; a failure's toast.
    Task<bool> runMemberRequest(std::function<Task<void>()> request);

    QPointer<QQuickItem> view_;
    GroupChat chat_;
    bool infoOnly_ = false;
    double width_ = 0;
    double height_ = 0;
    bool topRoute_ = true;
    bool started_ = false;
    bool disposed_ = false;

    bool loading_ = true;
    std::optional<QString> error_;
    QList<GroupChatMember> members_;
    // The members total of a page read for `query`.
    void takeMembersTotal(qint64 total, const QString& query);
    qint64 membersTotal_ = 0;
    qint64 allMembersTotal_ = 0;  // the total of the last page read without a query
    bool hasMoreMembers_ = false;
    bool loadingMoreMembers_ = false;
    bool busy_ = false;
    bool refreshing_ = false;
    bool membersLoading_ = false;
    QString memberQuery_;
    int membersGeneration_ = 0;
    QString memberSearchText_;
    OneShotTimer memberSearchDebounce_;
    int covered_ = 0;  // dialogs, sheets and pages this screen awaits
    int rebuilds_ = 0;
    int decorRevision_ = 0;
    PeriodicTimer refreshTimer_;

    friend class GroupChatManageScreenStateTest;
};

}  // namespace quorvinel
