#include "shell/root/daily_wheel_page_frame_state.h"

#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/continue_card_rules.h"
#include "shell/title/title_opener.h"

#include <QQuickItem>

namespace quorvinel {

QList<DailyWheelNavItem> dailyWheelNavItems(bool signedIn) {
    QList<DailyWheelNavItem> items{
        {DailyWheelRootTarget::Home, QStringLiteral("nav_home"), QStringLiteral("movie_creation"), QStringLiteral("movie")},
        {DailyWheelRootTarget::Schedule, QStringLiteral("nav_schedule"), QStringLiteral("date_range"),
         QStringLiteral("event")},
        {DailyWheelRootTarget::Profile, QStringLiteral("nav_profile"), QStringLiteral("person_outline"),
         QStringLiteral("person")},
        {DailyWheelRootTarget::MyList, QStringLiteral("nav_my_list"), QStringLiteral("favorite_border"),
         QStringLiteral("favorite")},
    };
    if (signedIn) {
        items.append({DailyWheelRootTarget::Messages, QStringLiteral("messages"), QStringLiteral("chat_bubble_outline"),
                      QStringLiteral("chat_bubble")});
    }
    return items;
}

double dailyWheelSidebarWidth(bool isDesktop, bool landscape) {
    if (isDesktop) return 268;
    return landscape ? 206 : 190;
}

DailyWheelPageFrameState::DailyWheelPageFrameState(QObject* parent) : QObject(parent) {
    services_.signedIn = [] { return UserSession::instance().isSignedIn(); };
    services_.loadEntries = [](int limit) { return RecentlyViewedStore::instance().loadEntries(limit); };
}

DailyWheelPageFrameState::~DailyWheelPageFrameState() { dispose(); }

void DailyWheelPageFrameState::setServicesForTesting(Services services) {
    services_ = std::move(services);
    emit navItemsChanged();
}

ContinueWatchingOpener& DailyWheelPageFrameState::opener() {
    if (opener_) return *opener_;
    QPointer<DailyWheelPageFrameState> self(this);
    TitleOpenerHooks hooks;
    hooks.isShown = [self] { return self && self->shown_; };
    // After a title closed the panel reloads, not the root's lists.
    hooks.loadContinueWatching = [self]() -> Task<void> {
        if (self) co_await self->reloadRecentEntries();
    };
    hooks.repaint = [self] {
        if (self) emit self->changed();
    };
    hooks.showToast = [self](QString text) {
        if (!self) return;
        if (self->services_.showToast) {
            self->services_.showToast(text);
            return;
        }
        showTextToast(QPointer<QQuickItem>(qobject_cast<QQuickItem*>(self->parent())), text);
    };
    if (services_.fetchAnime) hooks.fetchAnime = services_.fetchAnime;
    if (services_.pushRoute) {
        hooks.pushRoute = services_.pushRoute;
    } else {
        // Above the wheel page, on the page's own navigator.
        hooks.pushRoute = [self](TitleRouteArgs args) -> Task<void> {
            co_await pushAnimeTitleRoute(std::move(args), self ? self->navigator_.data() : nullptr);
        };
    }
    opener_ = new ContinueWatchingOpener(std::move(hooks), this);
    return *opener_;
}

void DailyWheelPageFrameState::start() {
    if (started_) return;
    started_ = true;
    // The messages entry comes and goes with the session (read afresh by navItems).
    sessionConnection_ = connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                                 &DailyWheelPageFrameState::navItemsChanged);
    if (!isDesktop_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->reloadRecentEntries();
        } catch (...) {
            // A failing panel load keeps the previous list.
        }
    });
}

void DailyWheelPageFrameState::setIsDesktop(bool desktop) {
    if (desktop == isDesktop_) return;
    isDesktop_ = desktop;
    emit isDesktopChanged();
}

void DailyWheelPageFrameState::setNavigator(QQuickItem* navigator) {
    if (navigator == navigator_) return;
    navigator_ = navigator;
    emit navigatorChanged();
}

QVariantList DailyWheelPageFrameState::navItems() const {
    QVariantList list;
    for (const DailyWheelNavItem& item : dailyWheelNavItems(services_.signedIn && services_.signedIn())) {
        list.append(QVariantMap{
            {QStringLiteral("target"), int(item.target)},
            {QStringLiteral("label"), item.label},
            {QStringLiteral("icon"), item.icon},
            {QStringLiteral("selectedIcon"), item.selectedIcon},
        });
    }
    return list;
}

std::optional<qint64> DailyWheelPageFrameState::openingRecentId() const {
    return opener_ ? opener_->openingRecentId() : std::nullopt;
}

QVariantList DailyWheelPageFrameState::recentEntriesForQml() const {
    QVariantList list;
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<qint64> opening = openingRecentId();
    for (const RecentlyViewedEntry& entry : recentEntries_) {
        // The panel's tiles read the continue-watching card's fields.
        QVariantMap card = home::recentCardValue(entry, opening == entry.postId, now);
        card.insert(QStringLiteral("id"), entry.postId);
        list.append(card);
    }
    return list;
}

Task<void> DailyWheelPageFrameState::reloadRecentEntries() {
    QPointer<DailyWheelPageFrameState> self(this);
    if (recentLoading_) co_return;
    recentLoading_ = true;
    if (shown_) emit changed();
    std::exception_ptr failure;
    try {
        const auto load = services_.loadEntries;
        std::vector<RecentlyViewedEntry> entries = co_await load(kRecentLimit);
        if (self && self->shown_) {
            self->recentEntries_ = std::move(entries);
            emit self->changed();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    self->recentLoading_ = false;
    if (self->shown_) emit self->changed();
    if (failure) std::rethrow_exception(failure);
}

Task<void> DailyWheelPageFrameState::openRecentEntry(RecentlyViewedEntry entry) {
    co_await opener().openContinueWatchingEntry(std::move(entry));
}

void DailyWheelPageFrameState::openRecentAt(int index) {
    if (index < 0 || index >= int(recentEntries_.size())) return;
    launch([self = QPointer(this), entry = recentEntries_[size_t(index)]]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->openRecentEntry(entry);
        } catch (...) {
            // The opener tells its own failures.
        }
    });
}

}  // namespace quorvinel

#include "moc_daily_wheel_page_frame_state.cpp"
