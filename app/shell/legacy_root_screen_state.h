#pragma once

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/net/connectivity_monitor.h"
#include "core/ui/form_factor_context.h"
#include "shell/recent_post_comments.h"

#include <QJSValue>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace quorvinel {

class FormFactorAttached;
class LegacyRootScreenState;
class ProfileVisibilityFlow;

// What the daily-wheel teaser reads of a wheel state.
struct DailyWheelTeaserCounts {
    qint64 remainingSpins = 0;
    qint64 bonusSpins = 0;
    // Bonuses that are claimable and not claimed.
    qint64 openBonuses = 0;
};

// What the root screen calls in later areas (the dashboard's lists, the
// update check, unread and notices, the desktop window and navigation). The
// areas fill their entries when they start; an unset entry does nothing.
struct RootScreenHooks {
    // When set, replaces the state's own answer of the wide layout (tests).
    std::function<bool()> useWideDesktopLayout;
    // The dashboard's continue-watching lists; the start sequence awaits it.
    // queueIfBusy: one more load after a running one; silent: no busy repaint.
    std::function<Task<void>(LegacyRootScreenState&, bool queueIfBusy, bool silent)> loadContinueWatching;
    // Both lists empty and no load running (the settings listener reloads then).
    std::function<bool(LegacyRootScreenState&)> continueWatchingIdleAndEmpty;
    // force: silent, and queued behind a running load.
    std::function<void(LegacyRootScreenState&, bool force)> loadWideDailyWheelSummary;
    // The signed-in user's wheel state (the wheel's own record in a variant).
    std::function<Task<QVariant>()> getDailyWheel;
    // The wheel's own stream gave the summary: a load still running is no
    // longer the dashboard's to wait for.
    std::function<void(LegacyRootScreenState&)> wheelSummaryStreamed;
    // Pushes a page over the root on its navigator and completes with the
    // page's result (an invalid variant when it closed without one). The page
    // is the screen registered under `pageName` (RootTabScreens) or a stand-in.
    std::function<Task<QVariant>(LegacyRootScreenState&, QString pageName, QString title, QVariantMap properties)>
        pushPage;
    // The update check over the root (the updater fills it at start-up): at
    // the end of the start sequence and after a resume.
    std::function<void(LegacyRootScreenState&)> checkForUpdate;
    // Unread conversations: one refresh (it sets the state's unread total),
    // and forgetting the last seen message ids and the baseline.
    std::function<void(LegacyRootScreenState&)> refreshPmUnread;
    std::function<void(LegacyRootScreenState&)> resetPmUnreadState;
    // App notices: one poll, and emptying the queue and both id sets.
    std::function<void(LegacyRootScreenState&)> pumpAppNotices;
    std::function<void(LegacyRootScreenState&)> clearNoticeQueue;
    // Desktop notification clicks: subscribing for the state's life (use the
    // state as the connection's context), and the clicks kept from before
    // the shell, handed over after the first frame.
    std::function<void(LegacyRootScreenState&)> subscribeNotificationClicks;
    std::function<void(LegacyRootScreenState&)> handlePendingNotificationClicks;

    // The desktop window's messages compact mode and its revision.
    std::function<bool()> isMessagesCompactMode;
    std::function<void()> exitMessagesCompactMode;
    // Calls `onChange` after every window mode change while `context` lives.
    std::function<QMetaObject::Connection(QObject* context, std::function<void()> onChange)> listenWindowRevision;

    // The desktop top bar's bridge: registering the root's actions after its
    // first frame, publishing its state, and clearing it when the root goes.
    std::function<void(LegacyRootScreenState&)> registerDesktopNavigation;
    std::function<void()> publishDesktopNavigationState;
    std::function<void()> clearDesktopNavigation;

    // Unset: ProfileDecorCatalog::refresh.
    std::function<Task<void>()> refreshDecorCatalog;

    // The counts of a wheel state held in a variant (the wheel's own record).
    std::function<std::optional<DailyWheelTeaserCounts>(const QVariant& state)> wheelTeaserCounts;
    // The wide dashboard column's object for the view (made on first use).
    std::function<QObject*(LegacyRootScreenState&)> dashboard;

    // The daily wheel's page, filled in by the wheel; empty: a plain frame.
    QUrl dailyWheelScreenUrl;

    static RootScreenHooks& instance();
    static void resetForTesting();
};

// The root screen's three layouts.
enum class RootLayout { Phone = 0, SideMenu = 1, Wide = 2 };

// The root screen's state: the selected tab and the tabs built so far, the
// tab history of the wide layout, the inline daily wheel, the guest sign-in
// sheet, the polling timers, the staggered start after the first frame, the
// reactions to sign-in and sign-out, and the resume refresh. "Rebuild" is
// the changed() signal; the view re-reads everything on it.
class LegacyRootScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool skipNextResume READ skipNextResume WRITE setSkipNextResume NOTIFY skipNextResumeChanged)
    // The service is known to be unreachable.
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    // While set, the screen keeps the connectivity monitor probing.
    Q_PROPERTY(bool watchConnectivity READ watchConnectivity WRITE setWatchConnectivity NOTIFY watchConnectivityChanged)
    // The item whose form factor and size choose the layout.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The app's navigator (a StackView): pages pushed over the root.
    Q_PROPERTY(QQuickItem* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)

    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(int layout READ qmlLayout NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(qint64 userId READ userId NOTIFY changed)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY changed)
    Q_PROPERTY(int unreadTotal READ unreadTotal NOTIFY changed)
    Q_PROPERTY(int tournamentsGeneration READ tournamentsGeneration NOTIFY changed)
    Q_PROPERTY(int profileGeneration READ profileGeneration NOTIFY changed)
    Q_PROPERTY(bool headerDetailOpen READ headerDetailOpen NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(bool headerHasRefresh READ headerHasRefresh NOTIFY changed)
    Q_PROPERTY(bool signInSheetOpen READ signInSheetOpen NOTIFY changed)
    Q_PROPERTY(bool wheelInline READ wheelInline NOTIFY changed)
    Q_PROPERTY(QUrl dailyWheelScreenUrl READ dailyWheelScreenUrl CONSTANT)
    Q_PROPERTY(bool railExpanded READ railExpanded NOTIFY changed)
    Q_PROPERTY(QString myListQuery READ myListQuery NOTIFY changed)
    Q_PROPERTY(int myListSortMode READ myListSortMode NOTIFY changed)
    Q_PROPERTY(QString myListKey READ myListKey NOTIFY changed)
    Q_PROPERTY(QString profileKey READ profileKey NOTIFY changed)
    Q_PROPERTY(QString messagesKey READ messagesKey NOTIFY changed)
    Q_PROPERTY(bool hasWheelSummary READ hasWheelSummary NOTIFY changed)
    // The my-list tab's header: [{ kind: "theme" | "signIn" | "settings" |
    // "downloads" | "gap", width }], left to right.
    Q_PROPERTY(QVariantList myListHeaderActions READ myListHeaderActions NOTIFY changed)
    // The signed-in account's visibility as shown: "public", "friends" or "private".
    Q_PROPERTY(QString profileVisibility READ profileVisibility NOTIFY changed)
    Q_PROPERTY(quorvinel::RecentPostComments* recentComments READ recentComments CONSTANT)
    // The wide dashboard column's data and actions; null without the hook.
    Q_PROPERTY(QObject* dashboard READ dashboard NOTIFY changed)

public:
    static constexpr int kTabCount = 6;
    static constexpr int kMessagesTab = 4;
    static constexpr int kTournamentsTab = 5;
    static constexpr int kHistoryLimit = 80;
    static constexpr std::chrono::seconds kResumeProfileInterval{5};
    static constexpr std::chrono::milliseconds kResumeRefreshDelay{650};
    static constexpr std::chrono::seconds kUnreadPollInterval{25};
    static constexpr std::chrono::seconds kNoticePollInterval{45};
    static constexpr std::chrono::seconds kRecentCommentsInterval{60};
    static constexpr std::chrono::seconds kWheelSummaryInterval{120};
    static inline const QString kRailExpandedKey = QStringLiteral("tablet_navigation_rail_expanded");
    static inline const QString kStartupLogContext = QStringLiteral("LegacyRootScreen._startupSequence");
    static constexpr std::chrono::milliseconds kTabRebuildDelay{24};

    // The navigator's operations; by default those of `navigator`.
    struct NavigatorOps {
        std::function<bool()> canPop;
        std::function<void()> pop;
        std::function<void()> popToFirst;
    };

    explicit LegacyRootScreenState(QObject* parent = nullptr);
    ~LegacyRootScreenState() override;

    // The start of the state: reachability, lifecycle, session, settings and
    // window listeners, the refresh subscriptions, the first tab, the
    // decoration catalogue and the side menu's stored flag. Once; later calls
    // do nothing.
    Q_INVOKABLE void start();
    // After the root's first frame (or, on a hidden start, once the shell is
    // up): the navigation bridge, the start sequence once, pending clicks.
    Q_INVOKABLE void onFirstFrame();
    // onFirstFrame after the view's next frame; at once (posted) while its
    // window is hidden or missing, since a hidden window draws none. A view
    // made hidden in a shown window (the shell is made out of sight) waits
    // until it shows: its first frame is the first that shows it.
    Q_INVOKABLE void scheduleFirstFrame();
    // Lets go of everything; the state stays unmounted afterwards.
    void dispose();
    bool mounted() const { return mounted_; }

    void onAppLifecycleChanged(AppLifecycleState state);

    bool skipNextResume() const { return skipNextResume_; }
    // Set by the update dialog before it opens, so its own resume does not check again.
    void setSkipNextResume(bool skip);
    bool isResumeRefreshPending() const { return resumeTimer_ != 0; }
    bool offline() const;
    bool watchConnectivity() const { return watching_; }
    void setWatchConnectivity(bool watch);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QQuickItem* navigator() const { return navigator_; }
    void setNavigator(QQuickItem* navigator);
    void setNavigatorForTesting(NavigatorOps ops) { navigatorOps_ = std::move(ops); }
    // Tests choose the form factor and size instead of a view.
    void setContextSourceForTesting(std::function<FormFactorContext()> source);

    // Layouts, read afresh at every use.
    bool useWideDesktopLayout() const;
    // A tablet, or the desktop below the wide layout.
    bool useNavigationRail() const;
    bool useRoomyLayout() const { return useWideDesktopLayout() || useNavigationRail(); }
    RootLayout layout() const;

    // The six tab titles in tab order, translated.
    static QStringList tabTitles();

    int selectedTab() const { return selectedTab_; }
    bool isTabBuilt(int index) const { return builtTabs_.contains(index); }
    Q_INVOKABLE bool tabBuilt(int index) const { return isTabBuilt(index); }
    void markTabBuilt(int index);
    const QList<int>& backHistory() const { return backHistory_; }
    const QList<int>& forwardHistory() const { return forwardHistory_; }
    bool historyStepInProgress() const { return historyStepInProgress_; }
    void setHistoryStepInProgress(bool step) { historyStepInProgress_ = step; }
    int tournamentsGeneration() const { return tournamentsGeneration_; }
    int profileGeneration() const { return profileGeneration_; }
    bool signedIn() const;
    qint64 userId() const;
    int unreadTotal() const { return unreadTotal_; }
    // Rebuilds only when the total changed.
    void setUnreadTotal(int total);
    bool signInSheetOpen() const { return signInSheetOpen_; }
    bool wheelInline() const { return wheelInline_; }
    QUrl dailyWheelScreenUrl() const { return RootScreenHooks::instance().dailyWheelScreenUrl; }
    bool railExpanded() const { return railExpanded_; }
    QString myListQuery() const { return myListQuery_; }
    int myListSortMode() const { return myListSortMode_; }
    QString myListKey() const;
    QString profileKey() const;
    // Empty for a guest, who gets an empty box.
    QString messagesKey() const;
    bool headerDetailOpen() const { return header_.detailOpen; }
    QString headerTitle() const { return header_.title; }
    bool headerHasRefresh() const { return header_.refresh.isCallable(); }
    bool hasWheelSummary() const { return wheelSummary_.isValid(); }
    RecentPostComments* recentComments() const { return recentComments_; }
    QObject* dashboard();
    bool isUnreadPolling() const { return unreadTimer_.isActive(); }
    bool isNoticePolling() const { return noticeTimer_.isActive(); }
    bool isRecentCommentsTimerActive() const { return recentCommentsTimer_.isActive(); }
    bool isWheelSummaryTimerActive() const { return wheelSummaryTimer_.isActive(); }

    // The desktop navigation's four actions and two tests, registered with
    // the top bar's bridge after the first frame. Each does nothing while
    // the root is not shown. Back and forward take the index they step to
    // out of their history.
    Task<void> navigateBack();
    Task<void> navigateForward();
    Task<void> navigateHome();
    Task<void> onDesktopRefresh();
    bool canGoBack() const;
    bool canGoForward() const;

    QVariantList myListHeaderActions() const;
    // A header's action set by its name (rootHeaderActionSetNamed) for a
    // viewer and tab; bindings pass both, so they follow them.
    Q_INVOKABLE QVariantList actionSet(const QString& name, bool signedIn, int selectedTab) const;

    QString profileVisibility() const;
    // Nothing for a guest; asks through the visibility sheet
    // (visibilitySheetRequested) and saves a value that differs.
    Task<void> chooseProfileVisibility();
    // Optimistic save, the server, the reload; a failure restores the account.
    Task<void> setProfileVisibility(QString value);
    // The visibility button.
    Q_INVOKABLE void openVisibilitySheet();
    // The sheet closed with a value, or with "" when dismissed.
    Q_INVOKABLE void visibilitySheetClosed(const QString& value);
    bool visibilitySheetPending() const { return visibilityAnswer_.has_value(); }

    // The one way to change tabs.
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void closeInlineWheel();
    // Opens the daily wheel: inline on roomy layouts (completes when it
    // closes), as a page on phones (dailyWheelScreenRequested).
    Task<void> openDailyWheel();
    Q_INVOKABLE void requestDailyWheel();
    // The phone's daily-wheel page closed with a tab (or -1 for none).
    Q_INVOKABLE void dailyWheelScreenClosed(int targetTab);
    // Hands the home screen's state (CatalogScreenState) the root's sign-in,
    // wheel and tab links, so its wheel banner opens the wheel through the
    // root, which selects the tab the wheel returns.
    Q_INVOKABLE void linkHomeScreen(QObject* catalogState);
    // Guest: the sign-in sheet; else the messages tab when the layout can
    // show it, else the messages hub as a page.
    Q_INVOKABLE void openMessagesTab(bool floatingBarShown = true);
    // The tournaments page's header; the back and refresh actions are
    // functions of the page or undefined.
    Q_INVOKABLE void applyEmbeddedHeader(bool detailOpen, const QString& title, const QJSValue& back,
                                         const QJSValue& refresh);
    Q_INVOKABLE void runHeaderBack();
    Q_INVOKABLE void runHeaderRefresh();
    Q_INVOKABLE void setMyListQuery(const QString& query);
    Q_INVOKABLE void setMyListSortMode(int mode);
    Q_INVOKABLE void setRailExpanded(bool expanded);

    // The guest sign-in sheet (signInSheetRequested); completes when it has
    // closed, or at once when it is not shown.
    Task<void> showGuestSignInSheet(bool keepFlag = false);
    // A sign-in button: clears the flag first, then the sheet.
    Q_INVOKABLE void promptSignIn();
    // The home and schedule tabs' request: as promptSignIn, then a rebuild
    // and an unread refresh, so the badge shows at once.
    Q_INVOKABLE void promptSignInFromTab();
    Task<void> runPromptSignIn(bool fromTab);
    // The settings route as a page; the root rebuilds when it closes.
    Task<void> openSettings();
    Q_INVOKABLE void requestSettings();
    // The signed-in user's profile settings; nothing for a guest.
    Task<void> openProfileSettings();
    Q_INVOKABLE void requestProfileSettings();
    // Guest: the sign-in sheet; tablet and desktop, or a phone whose bar
    // shows: the messages tab; else the hub as a page, then an unread refresh.
    Task<void> openMessagesTabAwaited(bool floatingBarShown = true);
    // The dashboard's wheel state; with a rebuild.
    void applyWheelSummary(const QVariant& summary);
    QVariant wheelSummary() const { return wheelSummary_; }
    // The view reports the sheet's close and a sign-in from it.
    Q_INVOKABLE void signInSheetClosed();
    Q_INVOKABLE void signedInFromSheet();

    void startPmUnreadPolling();
    void startNoticePolling();
    void startRecentCommentsTimer();
    void startWheelSummaryTimer();
    void loadRecentPostComments();
    // The wheel's state stream: kept as the summary on roomy layouts.
    void onWheelStateChanged(const QVariant& state);

    void onSessionChanged();
    void onSettingsChanged();
    void onWindowRevision();

    // The start sequence, awaited by tests; runs once per state.
    Task<void> startupSequence();

    // Test seams.
    void setSelectedTabForTesting(int index) { selectedTab_ = index; }
    void setWheelSummaryForTesting(const QVariant& summary) { wheelSummary_ = summary; }
    bool wheelCompletionPending() const { return wheelDone_ && !wheelDone_->isCompleted(); }

signals:
    void changed();
    void skipNextResumeChanged();
    void offlineChanged();
    void watchConnectivityChanged();
    void viewChanged();
    void navigatorChanged();
    void visibilitySheetRequested(const QString& current);
    void signInSheetRequested();
    void dailyWheelScreenRequested();
    void messagesHubPageRequested();
    // Without a page hook (the shell alone) the view pushes its own stand-ins.
    void settingsPageRequested();

private:
    // scheduleFirstFrame's wait, once posted.
    void awaitShownFrame();
    void armRecentCommentsTimer();
    void armWheelSummaryTimer();
    void setDashboardTimersPaused(bool paused);

    struct EmbeddedHeader {
        bool detailOpen = false;
        QString title = QStringLiteral("Турниры");
        QJSValue back;
        QJSValue refresh;
    };

    int qmlLayout() const { return int(layout()); }
    FormFactorContext context() const;
    bool messagesCompact() const;
    void clampSelectedTab();
    void appendToHistory(QList<int>& history, int tab);
    void completeWheel();
    void refreshPmUnread();
    void pumpAppNotices();
    void loadWheelSummary(bool force);
    void loadContinueWatching(bool queueIfBusy, bool silent);
    void publishNavigation();
    NavigatorOps navigatorOps() const;
    // A back or forward step to `tab`: no history recorded for it.
    void stepToTab(int tab);
    void completeVisibilitySheet(std::optional<QString> value);
    static Task<std::optional<QString>> askVisibility(QPointer<LegacyRootScreenState> self);
    void loadRailExpanded();
    void startDecorCatalogRefresh();
    void runResumeRefresh();
    void cancelResumeTimer();
    // A wait of the start sequence that disposal ends early.
    Task<void> sequenceDelay(std::chrono::milliseconds interval);

    bool started_ = false;
    bool mounted_ = true;
    bool dashboardTimersPaused_ = false;  // the window is hidden or minimised
    bool firstFrameSeen_ = false;
    bool sequenceStarted_ = false;
    bool skipNextResume_ = false;
    bool watching_ = false;
    Clock* resumeClock_ = nullptr;
    Clock::TimerId resumeTimer_ = 0;
    Clock* sequenceClock_ = nullptr;
    Clock::TimerId sequenceTimer_ = 0;
    std::optional<Completer<void>> sequenceWait_;

    QPointer<QQuickItem> view_;
    QPointer<QQuickItem> navigator_;
    NavigatorOps navigatorOps_;
    std::unique_ptr<ProfileVisibilityFlow> visibilityFlow_;
    std::optional<Completer<std::optional<QString>>> visibilityAnswer_;
    QPointer<FormFactorAttached> formFactor_;
    QMetaObject::Connection formFactorConnection_;
    std::function<FormFactorContext()> contextSource_;
    RootLayout lastLayout_ = RootLayout::Phone;

    int selectedTab_ = 0;
    QSet<int> builtTabs_{0};
    QList<int> backHistory_;
    QList<int> forwardHistory_;
    bool historyStepInProgress_ = false;
    int tournamentsGeneration_ = 0;
    int profileGeneration_ = 0;
    EmbeddedHeader header_;
    int unreadTotal_ = 0;
    bool signInSheetOpen_ = false;
    std::optional<Completer<void>> signInSheetDone_;
    bool wheelInline_ = false;
    std::optional<Completer<void>> wheelDone_;
    bool railExpanded_ = true;
    QString myListQuery_;
    int myListSortMode_ = 0;
    bool lastSignedIn_ = false;
    qint64 lastUserId_ = 0;
    QVariant wheelSummary_;
    RecentPostComments* recentComments_ = nullptr;

    PeriodicTimer unreadTimer_;
    PeriodicTimer noticeTimer_;
    PeriodicTimer recentCommentsTimer_;
    PeriodicTimer wheelSummaryTimer_;
    QList<QMetaObject::Connection> listeners_;
};

}  // namespace quorvinel
