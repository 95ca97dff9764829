#include "messages/friends/friend_requests_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "messages/friends/friend_page_rules.h"
#include "messages/friends/friend_pages_api.h"
#include "messages/hub/messages_hub_hooks.h"

namespace quorvinel {
namespace {

const FriendPagesApi& requestsApi() { return FriendPagesApi::current(); }

}  // namespace

FriendRequestsScreenState::FriendRequestsScreenState(QObject* parent) : QObject(parent) {}

FriendRequestsScreenState::~FriendRequestsScreenState() { dispose(); }

void FriendRequestsScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

void FriendRequestsScreenState::notify() {
    ++revision_;
    emit changed();
}

void FriendRequestsScreenState::toast(const QString& text) {
    if (!isShown()) return;
    const MessagesHubPages& pages = messagesHubPages();
    if (pages.showToast) pages.showToast(view_, text);
    else if (view_) showAppToast(view_, AppToastData{.message = text});
}

void FriendRequestsScreenState::start() {
    if (started_) return;
    started_ = true;
    const QPointer<FriendRequestsScreenState> self(this);
    refreshFriendPageExtras([self] {
        if (self && self->isShown()) self->notify();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->reload();
    });
}

void FriendRequestsScreenState::dispose() { disposed_ = true; }

Task<void> FriendRequestsScreenState::reload() {
    if (!isShown()) co_return;
    const QPointer<FriendRequestsScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) {
        loading_ = false;
        error_ = translateText(QStringLiteral("Требуется авторизация"));
        notify();
        co_return;
    }
    loading_ = true;
    error_.reset();
    notify();
    std::optional<FriendRequestsPage> page;
    std::exception_ptr failure;
    try {
        page = co_await requestsApi().getFriendRequests(userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isShown()) co_return;
    if (page) page_ = std::move(page);
    else error_ = stripExceptionPrefix(failure);
    loading_ = false;
    notify();
}

Task<void> FriendRequestsScreenState::runAction(Action action, FriendRequest request) {
    if (busy_ || !isShown()) co_return;
    const QPointer<FriendRequestsScreenState> self(this);
    busy_ = true;
    notify();
    const qint64 userId = UserSession::instance().currentUserId();
    std::exception_ptr failure;
    if (userId > 0) {
        try {
            const qint64 peer = request.user.id;
            switch (action) {
                case Action::Accept: co_await requestsApi().acceptFriendRequest(peer, request.id, userId); break;
                case Action::Reject: co_await requestsApi().rejectFriendRequest(peer, request.id, userId); break;
                case Action::Cancel: co_await requestsApi().cancelFriendRequest(peer, request.id, userId); break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self) co_return;
    if (failure) self->toast(translateText(stripExceptionPrefix(failure)));
    else co_await self->reload();
    if (!self || !self->isShown()) co_return;
    busy_ = false;
    notify();
}

QList<FriendRequest> FriendRequestsScreenState::incoming() const {
    QList<FriendRequest> out;
    if (page_)
        for (const FriendRequest& r : page_->page.items)
            if (r.isIncoming()) out << r;
    return out;
}

QList<FriendRequest> FriendRequestsScreenState::outgoing() const {
    QList<FriendRequest> out;
    if (page_)
        for (const FriendRequest& r : page_->page.items)
            if (r.isOutgoing()) out << r;
    return out;
}

QString FriendRequestsScreenState::incomingTabLabel() const {
    return translateTextWith(QStringLiteral("Входящие ({count})"),
                             {{QStringLiteral("count"), page_ ? page_->incomingTotal : 0}});
}

QString FriendRequestsScreenState::outgoingTabLabel() const {
    return translateTextWith(QStringLiteral("Исходящие ({count})"),
                             {{QStringLiteral("count"), page_ ? page_->outgoingTotal : 0}});
}

QVariantList FriendRequestsScreenState::rowsOf(const QList<FriendRequest>& requests) const {
    QVariantList rows;
    for (const FriendRequest& r : requests) {
        QVariantMap row = friendPageRow(r.user, friendRequestSubtitle(r));
        row.insert(QStringLiteral("requestId"), double(r.id));
        rows << row;
    }
    return rows;
}

QVariantList FriendRequestsScreenState::incomingRows() const { return rowsOf(incoming()); }
QVariantList FriendRequestsScreenState::outgoingRows() const { return rowsOf(outgoing()); }

std::optional<FriendRequest> FriendRequestsScreenState::requestById(qint64 id) const {
    if (!page_) return std::nullopt;
    for (const FriendRequest& r : page_->page.items)
        if (r.id == id) return r;
    return std::nullopt;
}

void FriendRequestsScreenState::launchAction(Action action, double requestId) {
    const std::optional<FriendRequest> request = requestById(qint64(requestId));
    if (!request) return;
    const QPointer<FriendRequestsScreenState> self(this);
    launch([self, action, request = *request]() -> Task<void> {
        if (self) co_await self->runAction(action, request);
    });
}

void FriendRequestsScreenState::refresh() {
    const QPointer<FriendRequestsScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->reload();
    });
}

void FriendRequestsScreenState::accept(double requestId) { launchAction(Action::Accept, requestId); }
void FriendRequestsScreenState::reject(double requestId) { launchAction(Action::Reject, requestId); }
void FriendRequestsScreenState::cancel(double requestId) { launchAction(Action::Cancel, requestId); }

void FriendRequestsScreenState::openProfile(double userId) {
    if (isShown() && userId > 0) requestsApi().openPublicProfile(view_, qint64(userId));
}

void FriendRequestsScreenState::openDialog(double requestId) {
    const std::optional<FriendRequest> request = requestById(qint64(requestId));
    const auto open = messagesHubPages().openPmDialog;
    if (!request || !open || !isShown()) return;
    PmDialogOpenArgs args;
    args.peerId = request->user.id;
    args.displayName = request->user.name;
    args.avatarUrl = friendPageAvatar(request->user);
    args.peerGroupId = request->user.groupId;
    launch([open, view = QPointer<QQuickItem>(view_), args]() -> Task<void> { co_await open(view, args); });
}

void FriendRequestsScreenState::openRailDialog(const QVariant& row) {
    const auto open = messagesHubPages().openPmDialog;
    if (!row.canConvert<PmDialogListItem>() || !open || !isShown()) return;
    const PmDialogListItem item = row.value<PmDialogListItem>();
    PmDialogOpenArgs args;
    args.peerId = item.peerId;
    args.displayName = item.name;
    args.avatarUrl = item.avatarUrl;
    args.peerGroupId = item.userGroupId;
    launch([open, view = QPointer<QQuickItem>(view_), args]() -> Task<void> { co_await open(view, args); });
}

bool FriendRequestsScreenState::showsRail(double windowWidth) { return friendPageShowsRail(windowWidth); }

double FriendRequestsScreenState::railWidth(double windowWidth, double windowHeight) {
    return friendPageRailWidth(windowWidth, windowHeight);
}

}  // namespace quorvinel

#include "moc_friend_requests_screen_state.cpp"
