#include "tv/tv_root_shell_state.h"

#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/images/app_image_cache.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/soft_keyboard.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "tv/tv_frame_steps.h"
#include "tv/tv_root_shell_hooks.h"

#include <QQuickWindow>

#include <algorithm>

namespace quorvinel {

void capImageCacheForTv(AppImageCache& cache, std::optional<ImageCacheLimits>& remembered) {
    const ImageCacheLimits now{cache.maxCount(), cache.maxBytes()};
    if (!remembered) remembered = now;
    const int count = std::min(now.maxCount, TvRootShellState::kTvImageCount);
    const qint64 bytes = std::min(now.maxBytes, TvRootShellState::kTvImageBytes);
    if (count != now.maxCount || bytes != now.maxBytes) cache.setLimits(count, bytes);
}

TvRootShellState::TvRootShellState(QObject* parent) : QObject(parent) {}

TvRootShellState::~TvRootShellState() { dispose(); }

void TvRootShellState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

QString TvRootShellState::pageScope() const {
    return QString::number(userId_) + (signedIn() ? QStringLiteral("_true") : QStringLiteral("_false"));
}

QString TvRootShellState::pageKey(int index) const {
    switch (index) {
    case 0: return QStringLiteral("tv_root_home_page");
    case 1: return QStringLiteral("tv_root_voice_history_page");
    case 2: return QStringLiteral("tv_root_schedule_") + QString::number(scheduleGeneration_);
    case 3: return QStringLiteral("tv_root_my_list_") + pageScope();
    case 4: return QStringLiteral("tv_root_profile_") + pageScope();
    default: return QString();
    }
}

tv::TvSideMenuMetrics TvRootShellState::menuMetrics(const QString& setting, double screenWidth, double screenHeight,
                                                    double availableHeight) const {
    return tv::tvSideMenuMetrics(FormFactorContext::of(view_), setting, QSizeF(screenWidth, screenHeight),
                                 availableHeight);
}

void TvRootShellState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    capImageCacheForTv(AppImageCache::instance(), remembered_);
    imagesCapped_ = true;
    UserSession& session = UserSession::instance();
    userId_ = session.currentUserId();
    sessionConnection_ = connect(&session, &UserSession::revisionChanged, this, &TvRootShellState::onSessionChanged);
    lifecycleConnection_ = connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                                   &TvRootShellState::onAppLifecycleChanged);
    // The look for a release starts with the shell; its first check takes it.
    if (const auto startCheck = tv::tvRootShellHooks().startPendingCheck) {
        startCheck(view_, [self = QPointer(this)] {
            if (self) self->updateStarted_ = true;
        });
    }
    emit changed();
    // After the first frame: the home item, then the update check, then the
    // sign-in prompt, whatever the check's outcome.
    tv::runAfterNextFrame(view_, this, [this] {
        focusHomeItem();
        launch([self = QPointer(this)]() -> Task<void> {
            if (!self) co_return;
            co_await self->checkForUpdate(true);
            if (self) self->showGuestSignInSheet();
        });
    });
}

void TvRootShellState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    releaseTimer_.stop();
    homeFocusTimer_.stop();
    disconnect(sessionConnection_);
    disconnect(lifecycleConnection_);
    if (imagesCapped_ && remembered_)
        AppImageCache::instance().setLimits(remembered_->maxCount, remembered_->maxBytes);
    imagesCapped_ = false;
}

void TvRootShellState::selectPage(int index, bool refresh) {
    if (!alive()) return;
    const bool renew = refresh && index == kSchedulePage;
    if (index == selectedPage_ && !renew) return;
    selectedPage_ = index;
    if (renew) ++scheduleGeneration_;
    if (index != kSchedulePage && index >= 0 && index < 31) keptPages_ |= 1 << index;
    emit changed();
}

void TvRootShellState::holdBackNavigation(std::optional<std::chrono::milliseconds> releaseAfter) {
    if (!alive()) return;
    releaseTimer_.stop();
    if (!backHold_) {
        backHold_ = true;
        emit changed();
    }
    if (!releaseAfter) return;
    releaseTimer_.start(*releaseAfter, [this] {
        if (!alive() || !backHold_) return;
        backHold_ = false;
        emit changed();
    });
}

bool TvRootShellState::requestFocus(const QString& name) {
    // Nothing under the sign-in sheet can take focus.
    if (sheetOpen_) return false;
    if (focusHandler_) return focusHandler_(name);
    if (!view_) return false;
    QVariant taken;
    QMetaObject::invokeMethod(view_, "tryFocus", Q_RETURN_ARG(QVariant, taken), Q_ARG(QVariant, name));
    return taken.toBool();
}

void TvRootShellState::focusHomeItem() {
    if (!alive()) return;
    requestFocus(QStringLiteral("tvNavHome"));
    homeFocusTimer_.start(kHomeFocusRetry, [this] {
        if (alive()) requestFocus(QStringLiteral("tvNavHome"));
    });
}

Task<void> TvRootShellState::checkForUpdate(bool pending) {
    if (checkingUpdate_ || !alive()) co_return;
    const auto check = tv::tvRootShellHooks().checkForUpdate;
    if (!check) co_return;
    QPointer<TvRootShellState> self(this);
    checkingUpdate_ = true;
    try {
        co_await check(view_, pending, [self] {
            if (self) self->updateStarted_ = true;
        });
    } catch (...) {
        // The check ends quietly; the sign-in prompt follows it anyway.
    }
    if (self) self->checkingUpdate_ = false;
}

void TvRootShellState::showGuestSignInSheet() {
    if (!alive() || signedIn() || sheetOpen_) return;
    // Focus leaves the menu so no key reaches it under the sheet.
    if (view_ && view_->window() && view_->window()->activeFocusItem()) view_->window()->activeFocusItem()->setFocus(false);
    hideSoftKeyboard();
    holdBackNavigation();
    sheetOpen_ = true;
    emit changed();
    emit signInSheetRequested();
}

void TvRootShellState::signedInFromSheet() {
    if (!alive() || !sheetOpen_) return;
    sheetOpen_ = false;
    emit changed();
}

void TvRootShellState::signInSheetClosed() {
    if (!alive()) return;
    if (sheetOpen_) {
        sheetOpen_ = false;
        emit changed();
    }
    // The press that closed the sheet must not leave the app as well.
    releaseBackNavigationSoon();
    focusAfterSignInSheet();
}

void TvRootShellState::focusAfterSignInSheet() {
    if (!alive()) return;
    tv::runAfterNextFrame(view_, this, [this] {
        if (!alive()) return;
        requestFocus(signedIn() ? QStringLiteral("tvNavProfile") : QStringLiteral("tvNavLogin"));
    });
}

void TvRootShellState::onAppLifecycleChanged(AppLifecycleState state) {
    if (!alive() || state != AppLifecycleState::Resumed) return;
    // Not awaited; the refresher never fails.
    CurrentProfileRefresher::instance().refresh(kResumeProfileInterval);
    // The return from the installer the user started checks nothing.
    if (updateStarted_) {
        updateStarted_ = false;
        return;
    }
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->checkForUpdate();
    });
}

void TvRootShellState::onSessionChanged() {
    if (!alive()) return;
    userId_ = UserSession::instance().currentUserId();
    if (!signedIn()) {
        if (selectedPage_ == kProfilePage) selectedPage_ = kHomePage;
        // A guest has no profile page to come back to.
        keptPages_ &= ~(1 << kProfilePage);
    }
    emit changed();
}

void TvRootShellState::loginItemPressed() {
    if (!alive()) return;
    if (!UserSession::instance().isSignedIn()) {
        showGuestSignInSheet();
        return;
    }
    QQuickItem* navigator = RootViewRules::instance().navigator();
    launch([navigator = QPointer(navigator)]() -> Task<void> {
        co_await pushRootPage(navigator, QStringLiteral("profileSettingsScreen"),
                              translateText(QStringLiteral("Настройки профиля")), {});
    });
}

void TvRootShellState::settingsItemPressed() {
    if (!alive()) return;
    QQuickItem* navigator = RootViewRules::instance().navigator();
    launch([navigator = QPointer(navigator)]() -> Task<void> {
        co_await pushQmlPage(navigator, QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Root/SettingsRouteView.qml")), {});
    });
}

}  // namespace quorvinel

#include "moc_tv_root_shell_state.cpp"
