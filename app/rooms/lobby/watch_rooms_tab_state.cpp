#include "rooms/lobby/watch_rooms_tab_state.h"

#include "core/api/api_failure_texts.h"
#include "core/boot/app_lifecycle.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/app_toast.h"
#include "rooms/lobby/watch_room_lobby_navigation.h"
#include "rooms/lobby/watch_rooms_lobby_rules.h"
#include "rooms/watch_rooms_api.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace quorvinel {

WatchRoomsTabState::WatchRoomsTabState(QObject* parent) : QObject(parent) {}

WatchRoomsTabState::~WatchRoomsTabState() { dispose(); }

void WatchRoomsTabState::setTitle(const AnimeDetails& title) {
    const bool otherTitle = !hasTitle_ || title.id() != title_.id();
    title_ = title;
    hasTitle_ = true;
    if (!otherTitle || !shown()) {
        emit changed();
        return;
    }
    ++generation_;
    clearForNewList();
    emit changed();
    (void)loadRooms(true);
}

void WatchRoomsTabState::setAnimeValue(const QVariant& value) {
    if (value.canConvert<AnimeDetails>()) setTitle(value.value<AnimeDetails>());
}

void WatchRoomsTabState::setView(QQuickItem* view) {
    if (view == view_) return;
    if (view_) disconnect(view_, &QQuickItem::windowChanged, this, &WatchRoomsTabState::insetsChanged);
    view_ = view;
    // The scope above the view is only reachable once it stands in a window.
    if (view_) connect(view_, &QQuickItem::windowChanged, this, &WatchRoomsTabState::insetsChanged);
    emit changed();
    emit insetsChanged();
}

double WatchRoomsTabState::bottomSafeArea() const {
    const auto scope = layoutScopeOf(view_);
    const double bottom = scope ? scope->insets.padding.bottom() : 0;
    return std::isfinite(bottom) ? std::max(0.0, bottom) : 0.0;
}

QVariantList WatchRoomsTabState::roomRows() const {
    QVariantList rows;
    for (const WatchRoom& room : rooms_) rows << watchRoomTileValues(room);
    return rows;
}

bool WatchRoomsTabState::signedIn() const { return UserSession::instance().isSignedIn(); }

bool WatchRoomsTabState::canCreate() const { return titleHasRoomPlayer(title_); }

QString WatchRoomsTabState::body() const {
    if (!signedIn()) return QStringLiteral("signIn");
    if (loading_) return QStringLiteral("loading");
    if (error_) return QStringLiteral("error");
    return rooms_.isEmpty() ? QStringLiteral("empty") : QStringLiteral("rooms");
}

bool WatchRoomsTabState::showFooter() const {
    return signedIn() && scope_ == WatchRoomsScope::Public && !rooms_.isEmpty() && (hasMore_ || loadingMore_);
}

bool WatchRoomsTabState::animationsEnabled() const { return !AppSettings::instance().watchRoomsAnimationsDisabled(); }

void WatchRoomsTabState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    listeners_ << connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::Resumed && shown()) (void)loadRooms(true);
    });
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                          &WatchRoomsTabState::onSessionRevision);
    listeners_ << connect(&AppSettings::instance(), &AppSettings::watchRoomsAnimationsDisabledChanged, this,
                          &WatchRoomsTabState::changed);
    listeners_ << connect(&AppLayoutScopeSignals::instance(), &AppLayoutScopeSignals::changed, this,
                          &WatchRoomsTabState::insetsChanged);
    const qint64 user = UserSession::instance().currentUserId();
    lastUserId_ = user > 0 ? std::optional<qint64>(user) : std::nullopt;
    (void)loadRooms(true);
    // For the tab's whole life, whatever the scope and whatever is in flight.
    refreshTimer_.start(kRefreshInterval, [self = QPointer<WatchRoomsTabState>(this)] {
        if (self && self->shown()) (void)self->loadRooms(false);
    });
}

void WatchRoomsTabState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const QMetaObject::Connection& listener : std::as_const(listeners_)) disconnect(listener);
    listeners_.clear();
    refreshTimer_.stop();
}

void WatchRoomsTabState::clearForNewList() {
    loading_ = true;
    refreshing_ = false;
    loadingMore_ = false;
    hasMore_ = false;
    error_.reset();
    rooms_.clear();
}

void WatchRoomsTabState::onSessionRevision() {
    if (!shown()) return;
    const qint64 user = UserSession::instance().currentUserId();
    const std::optional<qint64> now = user > 0 ? std::optional<qint64>(user) : std::nullopt;
    const std::optional<qint64> before = lastUserId_;
    lastUserId_ = now;
    if (now == before) {
        emit changed();
        return;
    }
    ++generation_;
    clearForNewList();
    emit changed();
    (void)loadRooms(true);
}

Task<void> WatchRoomsTabState::loadRooms(bool reset) {
    QPointer<WatchRoomsTabState> self(this);
    const quint64 generation = ++generation_;
    const qint64 user = UserSession::instance().currentUserId();
    lastUserId_ = user > 0 ? std::optional<qint64>(user) : std::nullopt;
    if (user <= 0) {
        if (!shown()) co_return;
        loading_ = refreshing_ = loadingMore_ = hasMore_ = false;
        error_.reset();
        rooms_.clear();
        emit changed();
        co_return;
    }
    const WatchRoomsScope scope = scope_;
    if (!shown()) co_return;
    if (reset) {
        loading_ = true;
        loadingMore_ = false;
        error_.reset();
    } else {
        refreshing_ = true;
    }
    emit changed();
    const qint64 limit = watchRoomsPageSize(scope, reset, int(rooms_.size()));
    const qint64 postId = scope == WatchRoomsScope::Post ? title_.id() : 0;
    const QString scopeText = watchRoomsScopeText(scope);
    std::optional<WatchRoomListPage> page;
    std::exception_ptr failure;
    try {
        if (services_.listRooms)
            page = co_await services_.listRooms(limit, postId, scopeText, user, 0);
        else
            page = co_await WatchRoomsApi::getWatchRooms(limit, postId, scopeText, user, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !shown() || generation != generation_ || scope != scope_) co_return;
    loading_ = refreshing_ = loadingMore_ = false;
    if (page) {
        rooms_ = page->items;
        hasMore_ = scope == WatchRoomsScope::Public && page->hasMore;
        error_.reset();
    } else {
        // The rooms held stay; the error panel stands in their place.
        error_ = cleanErrorText(failure);
    }
    emit changed();
}

Task<void> WatchRoomsTabState::loadMorePublic() {
    QPointer<WatchRoomsTabState> self(this);
    if (scope_ != WatchRoomsScope::Public || loading_ || refreshing_ || loadingMore_ || !hasMore_ || !signedIn() ||
        !shown()) {
        co_return;
    }
    const quint64 generation = generation_;
    const qint64 user = UserSession::instance().currentUserId();
    const qint64 start = rooms_.size();
    loadingMore_ = true;
    emit changed();
    std::optional<WatchRoomListPage> page;
    try {
        const QString scopeText = watchRoomsScopeText(WatchRoomsScope::Public);
        if (services_.listRooms)
            page = co_await services_.listRooms(kWatchRoomsNextPageSize, 0, scopeText, user, start);
        else
            page = co_await WatchRoomsApi::getWatchRooms(kWatchRoomsNextPageSize, 0, scopeText, user, start);
    } catch (...) {
        // Silent: the next scroll or press tries again.
    }
    if (!self || !shown() || generation != generation_ || scope_ != WatchRoomsScope::Public) co_return;
    loadingMore_ = false;
    if (page) {
        QSet<QString> shownIds;
        for (const WatchRoom& room : std::as_const(rooms_)) shownIds.insert(room.id);
        QList<WatchRoom> fresh;
        for (const WatchRoom& room : std::as_const(page->items)) {
            if (!shownIds.contains(room.id)) {
                shownIds.insert(room.id);
                fresh << room;
            }
        }
        // A page of repeats only ends paging, so a server that keeps
        // answering the same rooms cannot keep the list asking.
        if (fresh.isEmpty()) {
            hasMore_ = false;
        } else {
            rooms_ << fresh;
            hasMore_ = page->hasMore;
        }
    }
    emit changed();
}

void WatchRoomsTabState::selectScope(int index) {
    if (index < 0 || index > int(WatchRoomsScope::Public)) return;
    const auto chosen = WatchRoomsScope(index);
    if (chosen == scope_) return;
    scope_ = chosen;
    loadingMore_ = hasMore_ = false;
    rooms_.clear();
    emit changed();
    (void)loadRooms(true);
}

void WatchRoomsTabState::onScrolled(double maxScrollExtent, double offset) {
    if (scope_ != WatchRoomsScope::Public || loading_ || refreshing_ || loadingMore_ || !hasMore_) return;
    if (watchRoomsNearListEnd(maxScrollExtent, offset)) (void)loadMorePublic();
}

void WatchRoomsTabState::openRoomAt(int index) {
    if (index >= 0 && index < rooms_.size()) (void)openRoom(rooms_.at(index));
}

Task<void> WatchRoomsTabState::openRoom(WatchRoom room) {
    if (!signedIn()) {
        showSignInSheet();
        co_return;
    }
    WatchRoomOpening opening;
    opening.roomId = room.id;
    if (hasTitle_ && room.postId == title_.id()) opening.title = title_;
    opening.room = std::move(room);
    co_await openAndRefresh(std::move(opening));
}

Task<void> WatchRoomsTabState::createRoom() {
    QPointer<WatchRoomsTabState> self(this);
    if (!signedIn()) {
        showSignInSheet();
        co_return;
    }
    if (!titleHasRoomPlayer(title_)) {
        toast(QStringLiteral("Для этого тайтла пока нет доступного плеера"));
        co_return;
    }
    const qint64 user = UserSession::instance().currentUserId();
    std::optional<WatchRoomCreateResult> created;
    if (services_.createSheet)
        created = co_await services_.createSheet(view_, title_, user);
    else
        created = co_await showWatchRoomCreateSheet(view_, title_, user);
    if (!created || !self || !shown()) co_return;
    WatchRoomOpening opening;
    opening.roomId = created->room.id;
    opening.room = created->room;
    opening.title = title_;
    opening.justCreated = true;
    co_await openAndRefresh(std::move(opening));
}

Task<void> WatchRoomsTabState::openAndRefresh(WatchRoomOpening opening) {
    QPointer<WatchRoomsTabState> self(this);
    if (services_.openRoom)
        co_await services_.openRoom(view_, std::move(opening));
    else
        co_await pushWatchRoomScreen(std::move(opening));
    if (!self || !shown()) co_return;
    (void)loadRooms(false);
}

void WatchRoomsTabState::showSignInSheet() {
    if (shown()) emit signInSheetRequested();
}

void WatchRoomsTabState::signedInFromSheet() {
    if (!shown()) return;
    emit changed();
    (void)loadRooms(true);
}

void WatchRoomsTabState::openRoomsSettings() {
    if (shown()) emit roomsSettingsRequested();
}

void WatchRoomsTabState::toast(const QString& text) {
    if (services_.toast)
        services_.toast(view_, text);
    else
        showTextToast(view_, text);
}

}  // namespace quorvinel

#include "moc_watch_rooms_tab_state.cpp"
