#include "profile/own/user_profile_screen_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/backdrop/backdrop_sound_registry.h"
#include "core/decorations/profile_media_paths.h"
#include "core/profile/profile_visibility_flow.h"
#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_toast.h"
#include "core/ui/desktop_navigation_controller.h"
#include "core/ui/post_frame_batcher.h"
#include "profile/own/profile_screen_presence.h"
#include "profile/views/profile_view_rules.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace quorvinel {

namespace {

QString withoutExceptionPrefix(QString text) {
    static const QString prefix = QStringLiteral("Exception: ");
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
    return text;
}

}  // namespace

QString profileFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return withoutExceptionPrefix(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("Ошибка");
    }
}

namespace {

Task<void> runSectionLoad(const UserProfileScreenHooks::SectionLoad& load, qint64 userId, bool silent,
                          std::function<bool()> stillCurrent) {
    if (!load) return Task<void>::ready();
    return load(userId, silent, std::move(stillCurrent));
}

}  // namespace

UserProfileScreenHooks& userProfileScreenHooks() {
    static UserProfileScreenHooks hooks;
    return hooks;
}

UserProfileScreenState::UserProfileScreenState(QObject* parent) : QObject(parent), hooks_(userProfileScreenHooks()) {
    connect(&actions_, &ProfileScreenActions::busyChanged, this, &UserProfileScreenState::busyChanged);
    const QPointer<UserProfileScreenState> self(this);
    actions_.refresh = [self]() -> Task<void> {
        if (self) co_await self->refresh(false);
    };
}

UserProfileScreenState::~UserProfileScreenState() { stop(); }

void UserProfileScreenState::start() {
    if (started_) return;
    started_ = true;
    const QPointer<UserProfileScreenState> self(this);
    // 1. The sections show what the cache holds before any load.
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId > 0) fillFromCache(userId);
    // 2. Lifecycle observer for the whole life.
    appResumed_ = AppLifecycle::instance().state() == AppLifecycleState::Resumed;
    lifecycleConnection_ = connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                                   [this](AppLifecycleState state) {
                                       const bool resumed = state == AppLifecycleState::Resumed;
                                       if (resumed == appResumed_) return;
                                       appResumed_ = resumed;
                                       emit changed();
                                       updateBackdropSound(soundPath_, shown_);
                                   });
    // 3.
    ConnectivityMonitor::instance().retain();
    // 4. Listen, then take the value once (only recorded: it was unknown).
    reachabilityConnection_ = connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                                      [this] { onReachabilityChanged(); });
    onReachabilityChanged();
    // 5.
    launch([self]() -> Task<void> {
        if (self) co_await self->loadRightRailExpanded();
    });
    // 6.
    afterFrame([self]() -> Task<void> {
        if (self) co_await self->afterFirstFrame();
    });

    sessionConnection_ = connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        emit accountChanged();
        followAccount();
    });
    // A mouse wheel never overshoots, so the desktop has no pull-to-refresh.
    DesktopNavigationController::instance().setScreenRefreshHandler(this, [self]() -> Task<void> {
        if (self) co_await self->refresh(false);
    });
}

void UserProfileScreenState::stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    ProfileScreenPresence::setShown(this, false);
    // Disposal leaves at once, not after a frame.
    backdropSoundWanted_ = false;
    if (hooks_.requestBackdropSound) hooks_.requestBackdropSound(false);
    else setBackdropSoundOwner(this, false);
    disconnect(reachabilityConnection_);
    ConnectivityMonitor::instance().release();
    disconnect(lifecycleConnection_);
    disconnect(sessionConnection_);
    DesktopNavigationController::instance().removeScreenRefreshHandler(this);
}

void UserProfileScreenState::afterFrame(std::function<Task<void>()> step) {
    const QPointer<UserProfileScreenState> self(this);
    std::function<void()> work = [self, step = std::move(step)] {
        if (!self || self->stopped_) return;
        async::post([self, step]() -> Task<void> {
            if (!self || self->stopped_) co_return;
            co_await step();
        });
    };
    if (hooks_.afterNextFrame) {
        hooks_.afterNextFrame(this, std::move(work));
        return;
    }
    // The screen's own window is the app's shown one; none shown, it runs posted.
    QQuickItem* content = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible()) {
            content = quick->contentItem();
            if (window == QGuiApplication::focusWindow()) break;
        }
    }
    runAfterNextFrame(content, this, std::move(work));
}

Task<void> UserProfileScreenState::afterFirstFrame() {
    const QPointer<UserProfileScreenState> self(this);
    const auto catalog = hooks_.refreshDecorCatalog;
    launch([self, catalog]() -> Task<void> {
        try {
            Task<void> refreshing = catalog ? catalog() : ProfileDecorCatalog::refresh(false);
            co_await refreshing;
        } catch (...) {
            co_return;  // a failed refresh only means no rebuild
        }
        if (!self || self->stopped_) co_return;
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId > 0 && self->isShowingUser(userId)) self->rebuild();
    });
    co_await refresh(true);
}

Task<void> UserProfileScreenState::loadRightRailExpanded() {
    const QPointer<UserProfileScreenState> self(this);
    std::optional<bool> stored;
    try {
        const auto store = co_await PreferencesStore::instance();
        stored = store->getBool(kRailKey);
    } catch (...) {
        co_return;
    }
    if (!self || self->stopped_ || !stored || self->railTouched_) co_return;
    if (self->railExpanded_ != *stored) {
        self->railExpanded_ = *stored;
        emit self->railExpandedChanged();
    }
}

void UserProfileScreenState::setRailExpanded(bool expanded) {
    railTouched_ = true;
    if (railExpanded_ == expanded) return;
    railExpanded_ = expanded;
    emit railExpandedChanged();
    launch([expanded]() -> Task<void> {
        const auto store = co_await PreferencesStore::instance();
        co_await store->setBool(kRailKey, expanded);
    });
}

void UserProfileScreenState::onReachabilityChanged() {
    const auto status = AppReachability::instance().status();
    std::optional<bool> now;
    if (status == AppReachabilityStatus::Online) now = true;
    else if (status == AppReachabilityStatus::Offline) now = false;
    const std::optional<bool> before = reachable_;
    reachable_ = now;
    if (before != now) emit changed();
    if (before == false && now == true) {
        const QPointer<UserProfileScreenState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->refresh(true);
        });
    }
}

bool UserProfileScreenState::isShowingUser(qint64 userId) const {
    return started_ && !stopped_ && userId > 0 && UserSession::instance().currentUserId() == userId;
}

void UserProfileScreenState::fillFromCache(qint64 userId) {
    shownUserId_ = userId;
    pinned_ = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(KeyedRequestCache::keyFor("pinned", userId))
                  .value_or(QList<PinnedFavoriteEntry>());
    if (hooks_.fillSectionsFromCache) hooks_.fillSectionsFromCache(userId);
    else if (ownSectionLoads_) fillSectionsFromCache(userId);
    favoritesUnavailable_ = false;
    favoritesTabSaving_ = false;
    emit changed();
}

void UserProfileScreenState::followAccount() {
    if (stopped_) return;
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) {
        requestBackdropSound(false);
        rebuild();
        return;
    }
    if (shownUserId_ == userId) {
        rebuild();
        return;
    }
    achievementsLoading_ = statsLoading_ = listStatisticsLoading_ = false;
    setRefreshing(false, false);
    lastRefreshAt_.reset();
    listStatisticsError_.reset();
    stats_.clear();
    resetSections();
    fillFromCache(userId);
    rebuild();
    const QPointer<UserProfileScreenState> self(this);
    afterFrame([self, userId]() -> Task<void> {
        if (self && self->isShowingUser(userId)) co_await self->refresh(true);
    });
}

void UserProfileScreenState::rebuild() {
    ++buildGeneration_;
    emit changed();
}

void UserProfileScreenState::setRefreshing(bool refreshing, bool notify) {
    if (refreshing_ == refreshing) return;
    refreshing_ = refreshing;
    emit refreshingChanged();
    if (notify) rebuild();
}

Task<void> UserProfileScreenState::refresh(bool silent, bool reportFailure) {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 u = UserSession::instance().currentUserId();
    if (u <= 0 || refreshing_ || stopped_) co_return;
    if (silent && lastRefreshAt_ && lastRefreshAt_->msecsTo(clock::localNow()) < kSilentRefreshSkip.count() * 1000)
        co_return;
    setRefreshing(true, !silent);
    const auto current = [self, u] { return self && self->isShowingUser(u); };
    try {
        if (!silent) {
            KeyedRequestCache::invalidateUser(u);
            if (hooks_.invalidateGameSummary) hooks_.invalidateGameSummary(u);
        }
        const auto reload = hooks_.reloadAccount;
        Task<bool> reloading = reload ? reload(kAccountReloadInterval, !silent)
                                      : CurrentProfileRefresher::instance().refresh(kAccountReloadInterval, !silent);
        const bool changedAccount = co_await reloading;
        if (current()) {
            if (changedAccount) {
                emit self->accountChanged();
                self->rebuild();
            }
            co_await self->runSectionLoads(u, silent);
            if (current()) {
                self->lastRefreshAt_ = clock::localNow();
                if (!silent) {
                    ++self->gamePanelGeneration_;
                    self->rebuild();
                }
            }
        }
    } catch (...) {
        const QString text = profileFailureText(std::current_exception());
        if (!silent && reportFailure && current()) showTextToast(self->view_, text);
        else qWarning().noquote() << "Profile refresh failed:" << text;
    }
    if (!self) co_return;
    if (self->shownUserId_ == u) self->setRefreshing(false, false);
    if (!silent && current()) self->rebuild();
}

Task<void> UserProfileScreenState::runSectionLoads(qint64 userId, bool silent) {
    const QPointer<UserProfileScreenState> self(this);
    const std::function<bool()> current = [self, userId] { return self && self->isShowingUser(userId); };
    std::vector<Task<void>> loads;
    const bool own = ownSectionLoads_;
    const auto pick = [&](const UserProfileScreenHooks::SectionLoad& hook, auto ownLoad) {
        if (hook || !own) return runSectionLoad(hook, userId, silent, current);
        return ownLoad();
    };
    loads.push_back(pick(hooks_.loadAchievements, [this] { return loadAchievements(); }));
    loads.push_back(pick(hooks_.loadStats, [this, silent] { return loadProfileStats(silent); }));
    loads.push_back(pick(hooks_.loadFavorites, [this] { return loadFavorites(); }));
    loads.push_back(pick(hooks_.loadListStatistics, [this] { return loadListStatistics(); }));
    co_await async::whenAll(std::move(loads));
}

void UserProfileScreenState::setStats(QVariantMap stats) {
    stats_ = std::move(stats);
    emit changed();
}

QVariant UserProfileScreenState::account() const {
    const auto& current = UserSession::instance().current();
    return current ? QVariant::fromValue(*current) : QVariant();
}

void UserProfileScreenState::setRootRefreshCounter(int counter) {
    const bool first = !rootCounterSet_;
    rootCounterSet_ = true;
    if (rootRefreshCounter_ == counter) return;
    rootRefreshCounter_ = counter;
    emit rootRefreshCounterChanged();
    if (first) return;  // the value the screen was made with
    const QPointer<UserProfileScreenState> self(this);
    afterFrame([self]() -> Task<void> {
        if (self) co_await self->refresh(false);
    });
}

void UserProfileScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    actions_.setView(view);
    emit viewChanged();
}

void UserProfileScreenState::setShown(bool shown) {
    shown = shown && !stopped_;
    ProfileScreenPresence::setShown(this, shown);
    if (shown_ == shown) return;
    shown_ = shown;
    emit changed();
}

void UserProfileScreenState::logout() {
    std::function<Task<void>()> step = hooks_.logout;
    if (!step) step = [] { return ProfileApi::logoutCurrentSession(); };
    launch([this, step] { return runProfileBusyAction(&actions_, step); });
}

void UserProfileScreenState::openOwnPosts() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || !hooks_.openPostsFeed) return;
    hooks_.openPostsFeed(view_, userId, translateText(QStringLiteral("Мои посты")), std::nullopt);
}

void UserProfileScreenState::openNewPost() {
    launch([this] { return openNewPostFlow(); });
}

Task<void> UserProfileScreenState::openNewPostFlow() {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || !hooks_.openPostEditor) co_return;
    const auto editor = hooks_.openPostEditor;
    const std::optional<qint64> published = co_await editor(view_);
    if (!self || self->stopped_ || !published || !self->hooks_.openPostsFeed) co_return;
    self->hooks_.openPostsFeed(self->view_, userId, translateText(QStringLiteral("Мои посты")), published);
}

void UserProfileScreenState::openRanks() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId > 0 && hooks_.openRanks) hooks_.openRanks(view_, userId);
}

void UserProfileScreenState::editField(const QString& title, const QString& hint, int maxLength, int maxLines,
                                       int which) {
    const auto& current = UserSession::instance().current();
    if (!current || current->id <= 0) return;
    const qint64 userId = current->id;
    const std::optional<QString>& value = which == 0 ? current->about : which == 1 ? current->signature : current->city;
    std::function<Task<void>(QString)> save = [which, userId](QString text) -> Task<void> {
        if (which == 0) return ProfileApi::setUserProfileAbout(std::move(text), userId);
        if (which == 1) return ProfileApi::setUserProfileSignature(std::move(text), userId);
        return ProfileApi::setUserProfileCity(std::move(text), userId);
    };
    launch([this, title, hint, maxLength, maxLines, initial = value.value_or(QString()), save]() {
        return showProfileTextEditDialog(&actions_, translateText(hint), initial, maxLength, maxLines, save,
                                         translateText(title));
    });
}

void UserProfileScreenState::editAboutText() {
    editField(QStringLiteral("О себе"), QStringLiteral("Напиши пару строк..."), 500, 5, 0);
}
void UserProfileScreenState::editSignature() {
    editField(QStringLiteral("Подпись"), QStringLiteral("Текст подписи в профиле..."), 50, 3, 1);
}
void UserProfileScreenState::editCity() {
    editField(QStringLiteral("Город"), QStringLiteral("Например: Москва"), 100, 1, 2);
}

QString UserProfileScreenState::backgroundPath(bool dark) const {
    const auto& current = UserSession::instance().current();
    if (!current || !current->profileBackgroundKey) return {};
    const QString key = current->profileBackgroundKey->trimmed();
    if (key.isEmpty() || key == u"none") return {};
    if (!hooks_.resolveBackgroundPath)
        return resolveProfileBackgroundPath(key, dark ? DecorBrightness::Dark : DecorBrightness::Light)
            .value_or(QString());
    return hooks_.resolveBackgroundPath(key, dark);
}

bool UserProfileScreenState::hasBackdrop() const { return view_ && hasAppBackdrop(view_); }

bool UserProfileScreenState::backdropShows(const QString& path) const {
    if (!view_ || path.isEmpty()) return false;
    const AppBackdropScope* scope = findAppBackdropScope(view_);
    return scope && scope->active() && scope->picture() == path;
}

void UserProfileScreenState::updateBackdropSound(const QString& path, bool visible) {
    soundPath_ = path;
    const bool wanted = backdropShows(path) && isVideoFilePath(path) && visible && appResumed_;
    requestBackdropSound(wanted);
}

}  // namespace quorvinel

#include "moc_user_profile_screen_state.cpp"
