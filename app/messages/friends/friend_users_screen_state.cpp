#include "messages/friends/friend_users_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "messages/friends/friend_page_rules.h"
#include "messages/friends/friend_pages_api.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_hooks.h"

#include <algorithm>

namespace quorvinel {
namespace {

const FriendPagesApi& usersApi() { return FriendPagesApi::current(); }

std::optional<qint64> positiveId(double id) {
    if (!(id > 0)) return std::nullopt;
    return qint64(id);
}

}  // namespace

FriendUsersScreenState::FriendUsersScreenState(QObject* parent) : QObject(parent) {}

FriendUsersScreenState::~FriendUsersScreenState() { dispose(); }

void FriendUsersScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

void FriendUsersScreenState::setQmlMode(int mode) {
    mode_ = FriendUsersScreenMode(std::clamp(mode, 0, 2));
    emit configurationChanged();
}

void FriendUsersScreenState::setQmlTargetUserId(double id) {
    targetUserId_ = positiveId(id);
    emit configurationChanged();
}

void FriendUsersScreenState::setQmlPeerId(double id) {
    peerId_ = positiveId(id);
    emit configurationChanged();
}

void FriendUsersScreenState::notify() {
    ++revision_;
    emit changed();
    emit railChanged();
}

void FriendUsersScreenState::toast(const QString& text) {
    if (!isShown()) return;
    const MessagesHubPages& pages = messagesHubPages();
    if (pages.showToast) pages.showToast(view_, text);
    else if (view_) showAppToast(view_, AppToastData{.message = text});
}

void FriendUsersScreenState::start() {
    if (started_) return;
    started_ = true;
    const QPointer<FriendUsersScreenState> self(this);
    dialogsConnection_ = connect(&ConversationsStore::instance(), &ConversationsStore::dialogsChanged, this,
                                 [this] { emit railChanged(); });
    refreshFriendPageExtras([self] {
        if (self && self->isShown()) self->notify();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->load();
    });
}

void FriendUsersScreenState::dispose() {
    disposed_ = true;
    disconnect(dialogsConnection_);
}

Task<void> FriendUsersScreenState::load() {
    if (!isShown()) co_return;
    const QPointer<FriendUsersScreenState> self(this);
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
    const FriendUsersScreenMode mode = mode_;
    const std::optional<qint64> target = targetUserId_;
    std::optional<PagedResult<FriendEntry>> list;
    std::optional<PagedResult<FriendSuggestion>> suggestions;
    std::exception_ptr failure;
    try {
        switch (mode) {
            case FriendUsersScreenMode::Suggestions: suggestions = co_await usersApi().getFriendSuggestions(userId); break;
            case FriendUsersScreenMode::Mutual:
                list = co_await usersApi().getMutualFriends(kLimit, peerId_.value_or(0), userId);
                break;
            case FriendUsersScreenMode::Friends: list = co_await usersApi().getFriendsList(kLimit, userId, 0, target); break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    std::optional<PagedResult<FriendEntry>> own = ownFriends_;
    const bool listIsOwn = mode == FriendUsersScreenMode::Friends && (!target || *target == userId);
    if (listIsOwn) {
        if (list) own = list;
    } else if (!failure) {
        try {
            own = co_await usersApi().getFriendsList(kLimit, userId, 0, std::nullopt);
        } catch (...) {
            // The rail keeps the own friends it had.
        }
        if (!self) co_return;
    }
    if (!self->isShown()) co_return;
    if (!failure) {
        list_ = std::move(list);
        suggestions_ = std::move(suggestions);
        ownFriends_ = std::move(own);
    } else {
        error_ = stripExceptionPrefix(failure);
    }
    loading_ = false;
    notify();
}

Task<void> FriendUsersScreenState::sendRequest(qint64 peerId) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || busy_ || !isShown()) co_return;
    const QPointer<FriendUsersScreenState> self(this);
    busy_ = true;
    notify();
    std::exception_ptr failure;
    try {
        co_await usersApi().sendFriendRequest(peerId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) {
        self->toast(translateText(QStringLiteral("Заявка отправлена")));
        co_await self->load();
        if (!self) co_return;
    } else {
        self->toast(translateText(stripExceptionPrefix(failure)));
    }
    if (!self->isShown()) co_return;
    busy_ = false;
    notify();
}

Task<void> FriendUsersScreenState::inviteToGroupChat(UserProfile user) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || user.id == userId || !isShown()) co_return;
    if (const auto show = messagesHubSheets().showInviteToGroupChatSheet) co_await show(view_, std::move(user));
}

QList<PmDialogListItem> FriendUsersScreenState::friendDialogRows() const {
    if (!ownFriends_ || ownFriends_->items.isEmpty()) return {};
    return quorvinel::friendDialogRows(ownFriends_->items, ConversationsStore::instance().dialogs().items);
}

QList<FriendSuggestion> FriendUsersScreenState::shownSuggestions() const {
    if (!suggestions_) return {};
    return suggestions_->items.mid(0, kShownSuggestions);
}

QVariantList FriendUsersScreenState::rows() const {
    QVariantList out;
    if (mode_ == FriendUsersScreenMode::Suggestions) {
        for (const FriendSuggestion& s : shownSuggestions()) {
            const QString subtitle = translateTextWith(QStringLiteral("Общих друзей: {count}"),
                                                       {{QStringLiteral("count"), s.mutualCount}});
            out << friendPageRow(s.user, subtitle);
        }
        return out;
    }
    if (list_)
        for (const FriendEntry& f : list_->items) out << friendPageRow(f.user, friendEntrySubtitle(f));
    return out;
}

QVariantList FriendUsersScreenState::railRows() const {
    QVariantList out;
    for (const PmDialogListItem& row : friendDialogRows()) out << QVariant::fromValue(row);
    return out;
}

std::optional<UserProfile> FriendUsersScreenState::userById(qint64 id) const {
    if (mode_ == FriendUsersScreenMode::Suggestions && suggestions_) {
        for (const FriendSuggestion& s : suggestions_->items)
            if (s.user.id == id) return s.user;
    }
    if (mode_ != FriendUsersScreenMode::Suggestions && list_) {
        for (const FriendEntry& f : list_->items)
            if (f.user.id == id) return f.user;
    }
    return std::nullopt;
}

void FriendUsersScreenState::openDialogWith(qint64 peerId, QString name, std::optional<QString> avatar,
                                            std::optional<qint64> groupId) {
    const auto open = messagesHubPages().openPmDialog;
    if (!open || !isShown()) return;
    PmDialogOpenArgs args;
    args.peerId = peerId;
    args.displayName = std::move(name);
    args.avatarUrl = std::move(avatar);
    args.peerGroupId = groupId;
    const QList<PmDialogListItem> rows = friendDialogRows();
    if (!rows.isEmpty()) args.railRows = rows;
    args.friendsList = true;
    launch([open, view = QPointer<QQuickItem>(view_), args]() -> Task<void> { co_await open(view, args); });
}

void FriendUsersScreenState::refresh() {
    const QPointer<FriendUsersScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->load();
    });
}

void FriendUsersScreenState::addFriend(double userId) {
    const QPointer<FriendUsersScreenState> self(this);
    launch([self, id = qint64(userId)]() -> Task<void> {
        if (self) co_await self->sendRequest(id);
    });
}

void FriendUsersScreenState::invite(double userId) {
    const std::optional<UserProfile> user = userById(qint64(userId));
    if (!user) return;
    const QPointer<FriendUsersScreenState> self(this);
    launch([self, user = *user]() -> Task<void> {
        if (self) co_await self->inviteToGroupChat(user);
    });
}

void FriendUsersScreenState::openDialog(double userId) {
    const std::optional<UserProfile> user = userById(qint64(userId));
    if (user) openDialogWith(user->id, user->name, friendPageAvatar(*user), user->groupId);
}

void FriendUsersScreenState::openProfile(double userId) {
    if (isShown() && userId > 0) usersApi().openPublicProfile(view_, qint64(userId));
}

void FriendUsersScreenState::openRailDialog(const QVariant& row) {
    if (!row.canConvert<PmDialogListItem>()) return;
    const PmDialogListItem item = row.value<PmDialogListItem>();
    openDialogWith(item.peerId, item.name, item.avatarUrl, item.userGroupId);
}

bool FriendUsersScreenState::showsRail(double windowWidth) { return friendPageShowsRail(windowWidth); }

double FriendUsersScreenState::railWidth(double windowWidth, double windowHeight) {
    return friendPageRailWidth(windowWidth, windowHeight);
}

}  // namespace quorvinel

#include "moc_friend_users_screen_state.cpp"
