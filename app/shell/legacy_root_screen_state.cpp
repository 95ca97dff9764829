#include "shell/legacy_root_screen_state.h"

#include "shell/root_header_actions.h"

#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/log/app_log_service.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/profile/profile_visibility_flow.h"
#include "core/progress/daily_wheel_state_bus.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/form_factor_qml.h"
#include "shell/recent_post_comments.h"

#include <QJSEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>
#include <exception>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const ServiceReset hooksReset([] { RootScreenHooks::resetForTesting(); });

// The start sequence's waits, one after another.
constexpr std::chrono::milliseconds kSignInSheetWait{250};
constexpr std::chrono::milliseconds kUnreadStartWait{700};
constexpr std::chrono::milliseconds kNoticeStartWait{500};
constexpr std::chrono::milliseconds kDashboardWait{350};
constexpr std::chrono::milliseconds kUpdateCheckWait{900};

// The state still shows: alive and not disposed.
bool alive(const QPointer<LegacyRootScreenState>& self) { return self && self->mounted(); }

template <class Hook, class... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

RootScreenHooks& RootScreenHooks::instance() {
    static RootScreenHooks hooks;
    return hooks;
}

void RootScreenHooks::resetForTesting() { instance() = {}; }

LegacyRootScreenState::LegacyRootScreenState(QObject* parent)
    : QObject(parent), recentComments_(new RecentPostComments(this)) {
    QPointer<LegacyRootScreenState> self(this);
    // The hooks outlive the state while a change still runs.
    visibilityFlow_ = std::make_unique<ProfileVisibilityFlow>(ProfileVisibilityFlow::Hooks{
        [self] { return alive(self); },
        [self] {
            if (alive(self)) emit self->changed();
        },
        [self](const QString& text, std::chrono::milliseconds duration) {
            if (!alive(self)) return;
            AppToastData toast;
            toast.message = text;
            toast.duration = duration;
            showAppToast(self->view_, std::move(toast));
        }});
    UserSession& session = UserSession::instance();
    lastSignedIn_ = session.isSignedIn();
    lastUserId_ = session.currentUserId();
    dashboardTimersPaused_ = windowHiddenIn(AppLifecycle::instance().state());
}

LegacyRootScreenState::~LegacyRootScreenState() {
    dispose();
    setWatchConnectivity(false);
}

void LegacyRootScreenState::start() {
    if (started_ || !mounted_) return;
    started_ = true;
    RootScreenHooks& hooks = RootScreenHooks::instance();
    // `offline` is read afresh; only its change is followed from here on.
    listeners_.append(connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                              &LegacyRootScreenState::offlineChanged));
    // The window may have hidden since construction.
    dashboardTimersPaused_ = windowHiddenIn(AppLifecycle::instance().state());
    listeners_.append(connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                              &LegacyRootScreenState::onAppLifecycleChanged));
    listeners_.append(connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                              &LegacyRootScreenState::onSessionChanged));
    listeners_.append(
        connect(&AppSettings::instance(), &AppSettings::changed, this, &LegacyRootScreenState::onSettingsChanged));
    if (hooks.listenWindowRevision) {
        QPointer<LegacyRootScreenState> self(this);
        listeners_.append(hooks.listenWindowRevision(this, [self] {
            if (self) self->onWindowRevision();
        }));
    }
    callHook(hooks.subscribeNotificationClicks, *this);
    listeners_.append(connect(&DailyWheelStateBus::instance(), &DailyWheelStateBus::stateChanged, this,
                              &LegacyRootScreenState::onWheelStateChanged));
    listeners_.append(connect(&DesktopSidebarRefreshBus::instance(), &DesktopSidebarRefreshBus::requested, this,
                              [this](DesktopSidebarRefreshRequest request) {
                                  if (!mounted_ || !useWideDesktopLayout()) return;
                                  const auto target = request.target;
                                  const bool all = target == DesktopSidebarRefreshTarget::All;
                                  if (all || target == DesktopSidebarRefreshTarget::RecentWatching) {
                                      loadContinueWatching(true, true);
                                  }
                                  if ((all || target == DesktopSidebarRefreshTarget::DailyWheel) && signedIn()) {
                                      loadWheelSummary(true);
                                  }
                              }));
    markTabBuilt(selectedTab_);
    startDecorCatalogRefresh();
    loadRailExpanded();
}

void LegacyRootScreenState::onFirstFrame() {
    if (!mounted_ || firstFrameSeen_) return;
    firstFrameSeen_ = true;
    RootScreenHooks& hooks = RootScreenHooks::instance();
    callHook(hooks.registerDesktopNavigation, *this);
    if (!sequenceStarted_) {
        sequenceStarted_ = true;
        // Never fails: every step handles its own failures.
        QPointer<LegacyRootScreenState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->startupSequence();
        });
    }
    callHook(hooks.handlePendingNotificationClicks, *this);
}

void LegacyRootScreenState::scheduleFirstFrame() {
    // Posted: a view made by a loader gets its window after its completion.
    QMetaObject::invokeMethod(this, [this] { awaitShownFrame(); }, Qt::QueuedConnection);
}

void LegacyRootScreenState::awaitShownFrame() {
    if (!mounted_ || firstFrameSeen_) return;
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (!window || !window->isVisible()) {
        onFirstFrame();
        return;
    }
    if (!view_->isVisible()) {
        auto shown = std::make_shared<QMetaObject::Connection>();
        *shown = connect(view_, &QQuickItem::visibleChanged, this, [this, shown] {
            if (!view_ || !view_->isVisible()) return;
            disconnect(*shown);
            awaitShownFrame();
        });
        return;
    }
    // frameSwapped comes from the render thread: queued to this thread.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, connection] {
            disconnect(*connection);
            onFirstFrame();
        },
        Qt::QueuedConnection);
    window->update();
}

void LegacyRootScreenState::dispose() {
    if (!mounted_) return;
    mounted_ = false;
    completeWheel();
    if (signInSheetDone_) signInSheetDone_->complete();
    signInSheetDone_.reset();
    for (const QMetaObject::Connection& connection : listeners_) disconnect(connection);
    listeners_.clear();
    if (formFactorConnection_) disconnect(formFactorConnection_);
    completeVisibilitySheet(std::nullopt);
    if (started_) callHook(RootScreenHooks::instance().clearDesktopNavigation);
    unreadTimer_.stop();
    noticeTimer_.stop();
    recentCommentsTimer_.stop();
    wheelSummaryTimer_.stop();
    cancelResumeTimer();
    if (sequenceClock_ && sequenceTimer_ != 0) Clock::stopTimerOn(sequenceClock_, sequenceTimer_);
    sequenceTimer_ = 0;
    if (sequenceWait_) {
        // The sequence resumes, finds the state gone and ends.
        const Completer<void> wait = *sequenceWait_;
        sequenceWait_.reset();
        wait.complete();
    }
}

void LegacyRootScreenState::setWatchConnectivity(bool watch) {
    if (watch == watching_) return;
    watching_ = watch;
    if (watch) {
        ConnectivityMonitor::instance().retain();
    } else {
        ConnectivityMonitor::instance().release();
    }
    emit watchConnectivityChanged();
}

bool LegacyRootScreenState::offline() const {
    return AppReachability::instance().status() == AppReachabilityStatus::Offline;
}

void LegacyRootScreenState::setSkipNextResume(bool skip) {
    if (skip == skipNextResume_) return;
    skipNextResume_ = skip;
    emit skipNextResumeChanged();
}

// --- layout ---------------------------------------------------------------

void LegacyRootScreenState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    if (formFactorConnection_) disconnect(formFactorConnection_);
    formFactor_ = view ? qobject_cast<FormFactorAttached*>(qmlAttachedPropertiesObject<FormFactor>(view, true))
                       : nullptr;
    if (formFactor_) {
        formFactorConnection_ = connect(formFactor_, &FormFactorAttached::changed, this, [this] {
            const RootLayout now = layout();
            if (now == lastLayout_) return;
            lastLayout_ = now;
            emit changed();
            publishNavigation();
        });
    }
    lastLayout_ = layout();
    emit viewChanged();
    emit changed();
}

void LegacyRootScreenState::setContextSourceForTesting(std::function<FormFactorContext()> source) {
    contextSource_ = std::move(source);
}

FormFactorContext LegacyRootScreenState::context() const {
    if (contextSource_) return contextSource_();
    return FormFactorContext::of(view_);
}

bool LegacyRootScreenState::messagesCompact() const {
    const auto& hook = RootScreenHooks::instance().isMessagesCompactMode;
    return hook && hook();
}

bool LegacyRootScreenState::useWideDesktopLayout() const {
    if (const auto& hook = RootScreenHooks::instance().useWideDesktopLayout) return hook();
    return quorvinel::useWideDesktopLayout(context(), messagesCompact(), selectedTab_);
}

bool LegacyRootScreenState::useNavigationRail() const {
    const FormFactorContext ctx = context();
    if (ctx.isTablet()) return true;
    return ctx.isDesktop() && !useWideDesktopLayout();
}

RootLayout LegacyRootScreenState::layout() const {
    if (useWideDesktopLayout()) return RootLayout::Wide;
    if (useNavigationRail()) return RootLayout::SideMenu;
    return RootLayout::Phone;
}

QStringList LegacyRootScreenState::tabTitles() {
    return {translateKeyedText(QStringLiteral("title_anime")),   translateKeyedText(QStringLiteral("title_schedule")),
            translateKeyedText(QStringLiteral("title_my_list")), translateKeyedText(QStringLiteral("title_profile")),
            translateKeyedText(QStringLiteral("messages")),      translateText(QStringLiteral("Турниры"))};
}

void LegacyRootScreenState::clampSelectedTab() {
    if (selectedTab_ >= kTabCount) selectedTab_ = kTabCount - 1;
    // A stored index below 0 cannot come from selectTab; treat it the same way.
    if (selectedTab_ < 0) selectedTab_ = 0;
    markTabBuilt(selectedTab_);
}

void LegacyRootScreenState::markTabBuilt(int index) {
    if (index >= 0 && index < kTabCount) builtTabs_.insert(index);
}

// --- session-dependent values ---------------------------------------------

bool LegacyRootScreenState::signedIn() const { return UserSession::instance().isSignedIn(); }
qint64 LegacyRootScreenState::userId() const { return UserSession::instance().currentUserId(); }

QString LegacyRootScreenState::myListKey() const {
    return QStringLiteral("my_list_") + QString::number(signedIn() ? userId() : 0);
}

QString LegacyRootScreenState::profileKey() const {
    return signedIn() ? QStringLiteral("profile_logged_in") : QStringLiteral("profile_guest");
}

QString LegacyRootScreenState::messagesKey() const {
    return signedIn() ? QStringLiteral("messages_") + QString::number(userId()) : QString();
}

void LegacyRootScreenState::setUnreadTotal(int total) {
    if (total == unreadTotal_) return;
    unreadTotal_ = total;
    emit changed();
}

// --- tabs -----------------------------------------------------------------

void LegacyRootScreenState::appendToHistory(QList<int>& history, int tab) {
    history.append(tab);
    if (history.size() > kHistoryLimit) history.remove(0, history.size() - kHistoryLimit);
}

void LegacyRootScreenState::selectTab(int index) {
    RootScreenHooks& hooks = RootScreenHooks::instance();
    if (index == kMessagesTab && !signedIn()) {
        signInSheetOpen_ = false;
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->showGuestSignInSheet();
        });
        return;
    }
    if (index < 0 || index >= kTabCount) return;
    if (index != kMessagesTab && messagesCompact()) callHook(hooks.exitMessagesCompactMode);
    if (index == selectedTab_ && !wheelInline_) return;
    if (mounted_ && !historyStepInProgress_ && useWideDesktopLayout() && index != selectedTab_) {
        appendToHistory(backHistory_, selectedTab_);
        forwardHistory_.clear();
    }
    const bool wasInline = wheelInline_;
    const int previous = selectedTab_;
    wheelInline_ = false;
    selectedTab_ = index;
    if (index == kTournamentsTab && previous != kTournamentsTab) {
        ++tournamentsGeneration_;
        header_ = EmbeddedHeader{};
    }
    markTabBuilt(index);
    emit changed();
    if (wasInline) completeWheel();
    if (index == kMessagesTab) refreshPmUnread();
    publishNavigation();
}

void LegacyRootScreenState::openMessagesTab(bool floatingBarShown) {
    launch([self = QPointer(this), floatingBarShown]() -> Task<void> {
        if (self) co_await self->openMessagesTabAwaited(floatingBarShown);
    });
}

Task<void> LegacyRootScreenState::openMessagesTabAwaited(bool floatingBarShown) {
    QPointer<LegacyRootScreenState> self(this);
    if (!signedIn()) {
        co_await showGuestSignInSheet();
        co_return;
    }
    const FormFactorContext ctx = context();
    if (!ctx.isTv() && (ctx.isTablet() || ctx.isDesktop() || floatingBarShown)) {
        selectTab(kMessagesTab);
        co_return;
    }
    const auto push = RootScreenHooks::instance().pushPage;
    if (!push) {
        emit messagesHubPageRequested();
        refreshPmUnread();
        co_return;
    }
    co_await push(*this, QStringLiteral("messagesHubScreen"), translateKeyedText(QStringLiteral("messages")),
                  {{QStringLiteral("startSection"), 0}});
    if (alive(self)) self->refreshPmUnread();
}

Task<void> LegacyRootScreenState::openSettings() {
    QPointer<LegacyRootScreenState> self(this);
    const auto push = RootScreenHooks::instance().pushPage;
    if (!mounted_) co_return;
    if (!push) {
        emit settingsPageRequested();
        co_return;
    }
    co_await push(*this, QStringLiteral("settingsRouteView"), translateKeyedText(QStringLiteral("settings")), {});
    // Settings may have changed what the root shows.
    if (alive(self)) emit self->changed();
}

void LegacyRootScreenState::requestSettings() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openSettings();
    });
}

Task<void> LegacyRootScreenState::openProfileSettings() {
    QPointer<LegacyRootScreenState> self(this);
    const auto push = RootScreenHooks::instance().pushPage;
    if (!push || !mounted_ || !signedIn()) co_return;
    co_await push(*this, QStringLiteral("profileSettingsScreen"), translateText(QStringLiteral("Настройки профиля")),
                  {{QStringLiteral("userId"), userId()}});
    if (alive(self)) emit self->changed();
}

void LegacyRootScreenState::requestProfileSettings() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openProfileSettings();
    });
}

QObject* LegacyRootScreenState::dashboard() {
    const auto& hook = RootScreenHooks::instance().dashboard;
    return hook ? hook(*this) : nullptr;
}

void LegacyRootScreenState::applyWheelSummary(const QVariant& summary) {
    if (!mounted_) return;
    wheelSummary_ = summary;
    emit changed();
}

void LegacyRootScreenState::applyEmbeddedHeader(bool detailOpen, const QString& title, const QJSValue& back,
                                                const QJSValue& refresh) {
    if (!mounted_) return;
    if (header_.detailOpen == detailOpen && header_.title == title && header_.back.strictlyEquals(back) &&
        header_.refresh.strictlyEquals(refresh)) {
        return;
    }
    header_ = EmbeddedHeader{detailOpen, title, back, refresh};
    emit changed();
}

void LegacyRootScreenState::runHeaderBack() {
    QJSValue back = header_.back;
    if (back.isCallable()) back.call();
}

void LegacyRootScreenState::runHeaderRefresh() {
    QJSValue refresh = header_.refresh;
    if (refresh.isCallable()) refresh.call();
}

void LegacyRootScreenState::setMyListQuery(const QString& query) {
    if (query == myListQuery_) return;
    myListQuery_ = query;
    emit changed();
}

void LegacyRootScreenState::setMyListSortMode(int mode) {
    if (mode == myListSortMode_) return;
    myListSortMode_ = mode;
    emit changed();
}

void LegacyRootScreenState::loadRailExpanded() {
    QPointer<LegacyRootScreenState> self(this);
    launch([self]() -> Task<void> {
        const auto store = co_await PreferencesStore::instance();
        if (!alive(self)) co_return;
        const bool expanded = store->getBool(kRailExpandedKey).value_or(true);
        if (expanded == self->railExpanded_) co_return;
        self->railExpanded_ = expanded;
        emit self->changed();
    });
}

void LegacyRootScreenState::setRailExpanded(bool expanded) {
    if (expanded != railExpanded_ && mounted_) {
        railExpanded_ = expanded;
        emit changed();
    }
    launch([expanded]() -> Task<void> {
        const auto store = co_await PreferencesStore::instance();
        co_await store->setBool(kRailExpandedKey, expanded);
    });
}

// --- inline daily wheel -----------------------------------------------------

void LegacyRootScreenState::completeWheel() {
    if (!wheelDone_) return;
    // Moved out first: completing resumes the waiter at once.
    const Completer<void> done = *wheelDone_;
    wheelDone_.reset();
    if (!done.isCompleted()) done.complete();
}

void LegacyRootScreenState::closeInlineWheel() {
    if (!wheelInline_ || !mounted_) return;
    wheelInline_ = false;
    emit changed();
    completeWheel();
    loadWheelSummary(true);
}

Task<void> LegacyRootScreenState::openDailyWheel() {
    QPointer<LegacyRootScreenState> self(this);
    if (!signedIn()) {
        co_await showGuestSignInSheet();
        if (!alive(self) || !self->signedIn()) co_return;
    }
    if (self->useRoomyLayout()) {
        if (!self->wheelInline_) {
            self->wheelDone_.emplace();
            self->wheelInline_ = true;
            emit self->changed();
        }
        if (!self->wheelDone_) co_return;
        const Task<void> done = self->wheelDone_->task();
        co_await done;
        co_return;
    }
    const auto push = RootScreenHooks::instance().pushPage;
    if (!push) {
        emit self->dailyWheelScreenRequested();
        co_return;
    }
    const QVariant target = co_await push(*self, QStringLiteral("dailyWheelPage"), QString(), {});
    if (!alive(self) || !target.isValid()) co_return;
    bool ok = false;
    const int position = target.toInt(&ok);
    // A position past the last target selects the messages tab.
    if (ok && position >= 0) self->selectTab(std::min(position, int(kMessagesTab)));
}

void LegacyRootScreenState::requestDailyWheel() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openDailyWheel();
    });
}

void LegacyRootScreenState::dailyWheelScreenClosed(int targetTab) {
    if (!mounted_ || targetTab < 0 || targetTab > kMessagesTab) return;
    selectTab(targetTab);
}

// --- guest sign-in sheet ------------------------------------------------------

Task<void> LegacyRootScreenState::showGuestSignInSheet(bool keepFlag) {
    if (!mounted_ || signedIn() || signInSheetOpen_) co_return;
    QPointer<LegacyRootScreenState> self(this);
    signInSheetOpen_ = true;
    signInSheetDone_.emplace();
    const Task<void> closed = signInSheetDone_->task();
    emit changed();
    emit signInSheetRequested();
    co_await closed;
    if (!alive(self)) co_return;
    if (!keepFlag && !self->signedIn()) {
        self->signInSheetOpen_ = false;
        emit self->changed();
    }
}

void LegacyRootScreenState::signInSheetClosed() {
    if (!signInSheetDone_) return;
    // Moved out first: completing resumes the waiter, which may open another sheet.
    const Completer<void> done = *signInSheetDone_;
    signInSheetDone_.reset();
    done.complete();
}

void LegacyRootScreenState::signedInFromSheet() {
    if (!mounted_) return;
    signInSheetOpen_ = false;
    emit changed();
    startPmUnreadPolling();
    startNoticePolling();
}

Task<void> LegacyRootScreenState::runPromptSignIn(bool fromTab) {
    QPointer<LegacyRootScreenState> self(this);
    // Cleared first: an explicit request shows the sheet even after the
    // start-up prompt was dismissed.
    signInSheetOpen_ = false;
    co_await showGuestSignInSheet();
    if (!fromTab || !alive(self)) co_return;
    emit self->changed();
    self->refreshPmUnread();
}

void LegacyRootScreenState::promptSignIn() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->runPromptSignIn(false);
    });
}

void LegacyRootScreenState::promptSignInFromTab() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->runPromptSignIn(true);
    });
}

// --- desktop navigation -------------------------------------------------------

void LegacyRootScreenState::setNavigator(QQuickItem* navigator) {
    if (navigator == navigator_) return;
    navigator_ = navigator;
    emit navigatorChanged();
    publishNavigation();
}

LegacyRootScreenState::NavigatorOps LegacyRootScreenState::navigatorOps() const {
    if (navigatorOps_.canPop) return navigatorOps_;
    // StackView's pop takes script arguments: called through its wrapper.
    const QPointer<QQuickItem> nav = navigator_;
    const auto callPop = [nav](bool toFirst) {
        QJSEngine* engine = nav ? qjsEngine(nav) : nullptr;
        if (!engine) return;
        QJSValue wrapper = engine->newQObject(nav);
        if (!toFirst) {
            // A page with its own back handling decides itself, as on Escape.
            QJSValue page = wrapper.property(QStringLiteral("currentItem"));
            QJSValue back = page.isObject() ? page.property(QStringLiteral("systemBack")) : QJSValue();
            if (back.isCallable()) {
                back.callWithInstance(page);
                return;
            }
        }
        QJSValue pop = wrapper.property(QStringLiteral("pop"));
        if (!pop.isCallable()) return;
        if (toFirst) {
            pop.callWithInstance(wrapper, {QJSValue(QJSValue::NullValue)});
        } else {
            pop.callWithInstance(wrapper);
        }
    };
    return NavigatorOps{
        [nav] { return nav && QQmlProperty::read(nav, QStringLiteral("depth")).toInt() > 1; },
        [callPop] { callPop(false); },
        [callPop] { callPop(true); },
    };
}

bool LegacyRootScreenState::canGoBack() const {
    if (!mounted_) return false;
    return navigatorOps().canPop() || !backHistory_.isEmpty();
}

bool LegacyRootScreenState::canGoForward() const { return mounted_ && !forwardHistory_.isEmpty(); }

void LegacyRootScreenState::stepToTab(int tab) {
    historyStepInProgress_ = true;
    try {
        selectTab(tab);
    } catch (...) {
        historyStepInProgress_ = false;
        publishNavigation();
        throw;
    }
    historyStepInProgress_ = false;
    publishNavigation();
}

Task<void> LegacyRootScreenState::navigateBack() {
    if (!mounted_) co_return;
    const NavigatorOps ops = navigatorOps();
    if (ops.canPop()) {
        ops.pop();
        publishNavigation();
        co_return;
    }
    if (backHistory_.isEmpty()) co_return;
    const int target = backHistory_.takeLast();
    appendToHistory(forwardHistory_, selectedTab_);
    stepToTab(target);
}

Task<void> LegacyRootScreenState::navigateForward() {
    if (!mounted_ || forwardHistory_.isEmpty()) co_return;
    const int target = forwardHistory_.takeLast();
    appendToHistory(backHistory_, selectedTab_);
    stepToTab(target);
    co_return;
}

Task<void> LegacyRootScreenState::navigateHome() {
    if (!mounted_) co_return;
    const NavigatorOps ops = navigatorOps();
    if (ops.canPop()) ops.popToFirst();
    // Also closes the inline wheel on the home tab.
    if (selectedTab_ != 0 || wheelInline_) selectTab(0);
    publishNavigation();
}

Task<void> LegacyRootScreenState::onDesktopRefresh() {
    if (!mounted_) co_return;
    QPointer<LegacyRootScreenState> self(this);
    const int tab = selectedTab_;
    appLog(QStringLiteral("Desktop refresh requested. index=") + QString::number(tab), QStringLiteral("NAV"));
    if (tab == kMessagesTab && signedIn()) refreshPmUnread();
    if (useRoomyLayout()) {
        loadContinueWatching(false, false);
        loadRecentPostComments();
    }
    if (tab == 3) {
        ++profileGeneration_;
        emit changed();
    } else if (builtTabs_.remove(tab)) {
        // Dropped now and built again after a short pause, so the page starts over.
        emit changed();
        co_await clock::delay(kTabRebuildDelay);
        if (!alive(self)) co_return;
        self->markTabBuilt(tab);
        emit self->changed();
    }
    self->publishNavigation();
}

QVariantList LegacyRootScreenState::myListHeaderActions() const {
    return rootHeaderActions(RootHeaderActionSet::MyList, signedIn(), selectedTab_);
}

QVariantList LegacyRootScreenState::actionSet(const QString& name, bool signedIn, int selectedTab) const {
    return rootHeaderActions(rootHeaderActionSetNamed(name), signedIn, selectedTab);
}

// --- profile visibility ----------------------------------------------------------

QString LegacyRootScreenState::profileVisibility() const {
    const auto account = UserSession::instance().current();
    const QString value = account ? account->profileVisibility.trimmed().toLower() : QString();
    if (value == QStringLiteral("friends") || value == QStringLiteral("private")) return value;
    return QStringLiteral("public");
}

void LegacyRootScreenState::completeVisibilitySheet(std::optional<QString> value) {
    if (!visibilityAnswer_) return;
    // Moved out first: completing resumes the waiter at once.
    const Completer<std::optional<QString>> answer = *visibilityAnswer_;
    visibilityAnswer_.reset();
    answer.complete(std::move(value));
}

Task<void> LegacyRootScreenState::chooseProfileVisibility() {
    QPointer<LegacyRootScreenState> self(this);
    UserSession& session = UserSession::instance();
    if (!mounted_ || visibilityAnswer_ || !session.current()) co_return;
    // As the button reads it: a missing value is "public".
    const QString remembered = profileVisibility();
    // Asked here rather than through the flow: the state may go while the
    // sheet is open, and the flow goes with it.
    const std::optional<QString> chosen = co_await askVisibility(self);
    if (!alive(self) || !chosen || *chosen == remembered) co_return;
    co_await self->setProfileVisibility(*chosen);
}

Task<std::optional<QString>> LegacyRootScreenState::askVisibility(QPointer<LegacyRootScreenState> self) {
    if (!alive(self)) co_return std::nullopt;
    self->visibilityAnswer_.emplace();
    const Task<std::optional<QString>> answer = self->visibilityAnswer_->task();
    emit self->visibilitySheetRequested(self->profileVisibility());
    co_return co_await answer;
}

Task<void> LegacyRootScreenState::setProfileVisibility(QString value) {
    return visibilityFlow_->setProfileVisibility(std::move(value));
}

void LegacyRootScreenState::openVisibilitySheet() {
    QPointer<LegacyRootScreenState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        std::exception_ptr failure;
        try {
            co_await self->chooseProfileVisibility();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) co_await reportError(failure, QString(), QStringLiteral("LegacyRootScreen._chooseProfileVisibility"));
    });
}

void LegacyRootScreenState::visibilitySheetClosed(const QString& value) {
    completeVisibilitySheet(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

// --- polling and dashboard timers --------------------------------------------

void LegacyRootScreenState::refreshPmUnread() { callHook(RootScreenHooks::instance().refreshPmUnread, *this); }
void LegacyRootScreenState::pumpAppNotices() { callHook(RootScreenHooks::instance().pumpAppNotices, *this); }
void LegacyRootScreenState::loadWheelSummary(bool force) {
    callHook(RootScreenHooks::instance().loadWideDailyWheelSummary, *this, force);
}
void LegacyRootScreenState::publishNavigation() {
    callHook(RootScreenHooks::instance().publishDesktopNavigationState);
}

void LegacyRootScreenState::startPmUnreadPolling() {
    unreadTimer_.stop();
    if (!signedIn()) {
        callHook(RootScreenHooks::instance().resetPmUnreadState, *this);
        setUnreadTotal(0);
        return;
    }
    refreshPmUnread();
    unreadTimer_.start(kUnreadPollInterval, [this] {
        if (mounted_ && signedIn()) refreshPmUnread();
    });
}

void LegacyRootScreenState::startNoticePolling() {
    noticeTimer_.stop();
    callHook(RootScreenHooks::instance().clearNoticeQueue, *this);
    if (!signedIn()) return;
    pumpAppNotices();
    noticeTimer_.start(kNoticePollInterval, [this] {
        if (mounted_ && signedIn()) pumpAppNotices();
    });
}

void LegacyRootScreenState::loadRecentPostComments() {
    launch([comments = QPointer(recentComments_)]() -> Task<void> {
        if (comments) co_await comments->load();
    });
}

void LegacyRootScreenState::startRecentCommentsTimer() {
    recentCommentsTimer_.stop();
    if (signedIn()) {
        if (mounted_ && useWideDesktopLayout()) loadRecentPostComments();
        armRecentCommentsTimer();
        return;
    }
    if (mounted_ && !recentComments_->items().isEmpty()) {
        recentComments_->clear();
        emit changed();
    }
}

void LegacyRootScreenState::startWheelSummaryTimer() {
    wheelSummaryTimer_.stop();
    if (signedIn()) {
        if (mounted_ && useWideDesktopLayout()) loadWheelSummary(false);
        armWheelSummaryTimer();
        return;
    }
    if (mounted_ && wheelSummary_.isValid()) {
        wheelSummary_ = QVariant();
        emit changed();
    }
}

// The dashboard's two lists are only looked at: while the window is hidden or
// minimised their timers wait (the resume refresh brings both up to date),
// and the polls that raise notifications go on.
void LegacyRootScreenState::armRecentCommentsTimer() {
    if (dashboardTimersPaused_) return;
    recentCommentsTimer_.start(kRecentCommentsInterval, [this] {
        if (mounted_ && signedIn() && useWideDesktopLayout()) loadRecentPostComments();
    });
}

void LegacyRootScreenState::armWheelSummaryTimer() {
    if (dashboardTimersPaused_) return;
    wheelSummaryTimer_.start(kWheelSummaryInterval, [this] {
        if (mounted_ && signedIn() && useWideDesktopLayout()) loadWheelSummary(true);
    });
}

void LegacyRootScreenState::setDashboardTimersPaused(bool paused) {
    if (paused == dashboardTimersPaused_) return;
    dashboardTimersPaused_ = paused;
    if (paused) {
        recentCommentsTimer_.stop();
        wheelSummaryTimer_.stop();
    } else if (signedIn()) {
        armRecentCommentsTimer();
        armWheelSummaryTimer();
    }
}

void LegacyRootScreenState::onWheelStateChanged(const QVariant& state) {
    if (!mounted_ || !signedIn() || !useRoomyLayout()) return;
    wheelSummary_ = state;
    callHook(RootScreenHooks::instance().wheelSummaryStreamed, *this);
    emit changed();
}

// --- listeners --------------------------------------------------------------

void LegacyRootScreenState::onSessionChanged() {
    if (!mounted_) return;
    const bool nowSignedIn = signedIn();
    const qint64 nowUserId = userId();
    const bool differs = nowSignedIn != lastSignedIn_ || nowUserId != lastUserId_;
    lastSignedIn_ = nowSignedIn;
    lastUserId_ = nowUserId;
    if (!nowSignedIn) {
        if (wheelInline_) completeWheel();
        wheelInline_ = false;
        if (selectedTab_ == kMessagesTab) selectedTab_ = 0;
    }
    clampSelectedTab();
    if (differs) {
        RootScreenHooks& hooks = RootScreenHooks::instance();
        callHook(hooks.clearNoticeQueue, *this);
        callHook(hooks.resetPmUnreadState, *this);
        recentComments_->clear();
        wheelSummary_ = QVariant();
        backHistory_.clear();
        forwardHistory_.clear();
        startPmUnreadPolling();
        startNoticePolling();
        startRecentCommentsTimer();
        startWheelSummaryTimer();
        // The lists are kept per viewer: another viewer's (or the guest's)
        // must not stay on screen, nor must an empty one after a sign-in.
        if (useWideDesktopLayout()) loadContinueWatching(true, false);
        if (nowSignedIn) {
            refreshPmUnread();
            pumpAppNotices();
            if (useRoomyLayout()) {
                loadRecentPostComments();
                loadWheelSummary(false);
            }
        }
    }
    emit changed();
}

void LegacyRootScreenState::onSettingsChanged() {
    if (!mounted_) return;
    emit changed();
    // The lists themselves and their emptying belong to the dashboard's load:
    // with the setting off it empties them without reading a store.
    const RootScreenHooks& hooks = RootScreenHooks::instance();
    const bool on = AppSettings::instance().showRecentlyViewedOnHome();
    if (on && (!useWideDesktopLayout() ||
               (hooks.continueWatchingIdleAndEmpty && !hooks.continueWatchingIdleAndEmpty(*this)))) {
        return;
    }
    loadContinueWatching(false, true);
}

void LegacyRootScreenState::loadContinueWatching(bool queueIfBusy, bool silent) {
    const auto load = RootScreenHooks::instance().loadContinueWatching;
    if (!load) return;
    // Not awaited: a failure goes to the zone's handler.
    launch([load, self = QPointer(this), queueIfBusy, silent]() -> Task<void> {
        if (self) co_await load(*self, queueIfBusy, silent);
    });
}

void LegacyRootScreenState::onWindowRevision() {
    if (!mounted_) return;
    lastLayout_ = layout();
    emit changed();
    publishNavigation();
}

void LegacyRootScreenState::startDecorCatalogRefresh() {
    QPointer<LegacyRootScreenState> self(this);
    launch([self]() -> Task<void> {
        const auto& hook = RootScreenHooks::instance().refreshDecorCatalog;
        try {
            if (hook) {
                co_await hook();
            } else {
                co_await ProfileDecorCatalog::refresh();
            }
        } catch (...) {
            // A failed refresh causes no rebuild.
            co_return;
        }
        if (alive(self)) emit self->changed();
    });
}

// --- start sequence -------------------------------------------------------------

Task<void> LegacyRootScreenState::sequenceDelay(std::chrono::milliseconds interval) {
    const Completer<void> done;
    sequenceWait_ = done;
    sequenceClock_ = &Clock::current();
    sequenceTimer_ = sequenceClock_->startTimer(interval, false, [done] { done.complete(); });
    co_await done.task();
}

Task<void> LegacyRootScreenState::startupSequence() {
    QPointer<LegacyRootScreenState> self(this);
    co_await sequenceDelay(kSignInSheetWait);
    if (!alive(self)) co_return;
    launch([self]() -> Task<void> {
        if (self) co_await self->showGuestSignInSheet(true);
    });

    co_await self->sequenceDelay(kUnreadStartWait);
    if (!alive(self)) co_return;
    self->startPmUnreadPolling();

    co_await self->sequenceDelay(kNoticeStartWait);
    if (!alive(self)) co_return;
    // A sign-in during the waits has started it for its viewer already;
    // starting it again would empty the queue of the dialogs being shown
    // and forget the friend requests just put off, which then come back.
    if (!self->isNoticePolling()) self->startNoticePolling();

    if (self->useWideDesktopLayout()) {
        co_await self->sequenceDelay(kDashboardWait);
        if (!alive(self)) co_return;
        if (const auto load = RootScreenHooks::instance().loadContinueWatching) {
            // A failing load must not end the sequence: the timers and the
            // update check below still run.
            std::exception_ptr failure;
            try {
                co_await load(*self, false, false);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) reportError(failure, QString(), kStartupLogContext);
            if (!alive(self)) co_return;
        }
        if (self->signedIn()) {
            self->startRecentCommentsTimer();
            self->startWheelSummaryTimer();
        }
    }

    co_await self->sequenceDelay(kUpdateCheckWait);
    if (!alive(self)) co_return;
    callHook(RootScreenHooks::instance().checkForUpdate, *self);
}

// --- resume -----------------------------------------------------------------

void LegacyRootScreenState::onAppLifecycleChanged(AppLifecycleState state) {
    if (!mounted_) return;
    setDashboardTimersPaused(windowHiddenIn(state));
    if (state != AppLifecycleState::Resumed) return;
    AppThemeController::instance().refreshAutoTheme();
    // Not awaited; the refresher never fails.
    CurrentProfileRefresher::instance().refresh(kResumeProfileInterval);
    if (skipNextResume_) {
        setSkipNextResume(false);
        return;
    }
    cancelResumeTimer();
    resumeClock_ = &Clock::current();
    QPointer<LegacyRootScreenState> self(this);
    resumeTimer_ = resumeClock_->startTimer(kResumeRefreshDelay, false, [self] {
        if (!self) return;
        self->resumeTimer_ = 0;
        self->runResumeRefresh();
    });
}

void LegacyRootScreenState::runResumeRefresh() {
    if (!mounted_) return;
    const RootScreenHooks& hooks = RootScreenHooks::instance();
    if (useWideDesktopLayout()) {
        loadContinueWatching(false, false);
        if (signedIn()) {
            loadRecentPostComments();
            loadWheelSummary(true);
        }
    }
    callHook(hooks.checkForUpdate, *this);
}

void LegacyRootScreenState::cancelResumeTimer() {
    if (resumeClock_ && resumeTimer_ != 0) Clock::stopTimerOn(resumeClock_, resumeTimer_);
    resumeTimer_ = 0;
}

}  // namespace quorvinel

#include "moc_legacy_root_screen_state.cpp"
