#include "rooms/screen/watch_room_invite_dialog_state.h"

#include "core/api/api_failure_texts.h"
#include "core/messages/chat_records.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "rooms/friend_pick_layout.h"

#include <QPointer>

namespace quorvinel {

QVariantList FriendPickLayout::columns(int count, double width) const {
    QVariantList out;
    for (const QList<int>& column : friendPickColumns(count, width > 0 ? std::optional<double>(width) : std::nullopt)) {
        QVariantList indexes;
        for (int index : column) indexes << index;
        out << QVariant(indexes);
    }
    return out;
}

WatchRoomInviteDialogState::WatchRoomInviteDialogState(QObject* parent) : QObject(parent) {}

WatchRoomInviteDialogState::~WatchRoomInviteDialogState() { ++generation_; }

void WatchRoomInviteDialogState::start() {
    if (started_) return;
    started_ = true;
    loadFriends();
}

void WatchRoomInviteDialogState::retry() { loadFriends(); }

void WatchRoomInviteDialogState::restart() {
    started_ = true;
    selected_.clear();
    loadFriends();
}

Task<void> WatchRoomInviteDialogState::loadFriends() {
    const quint64 generation = ++generation_;
    loading_ = true;
    error_.reset();
    emit changed();
    QPointer<WatchRoomInviteDialogState> self(this);
    const qint64 user = UserSession::instance().currentUserId();
    try {
        const PagedResult<FriendEntry> page =
            read_ ? co_await read_(kPageSize, user, 0) : co_await FriendsApi::getFriendsList(kPageSize, user, 0);
        if (!self || generation != generation_) co_return;
        friends_ = page.items.mid(0, kPageSize);
        loading_ = false;
        emit changed();
    } catch (...) {
        if (!self || generation != generation_) co_return;
        error_ = cleanErrorText(std::current_exception());
        loading_ = false;
        emit changed();
    }
}

void WatchRoomInviteDialogState::setChosen(qint64 userId, bool chosen) {
    if (userId <= 0 || chosen == selected_.contains(userId)) return;
    if (chosen)
        selected_ << userId;
    else
        selected_.removeAll(userId);
    emit changed();
}

QVariantList WatchRoomInviteDialogState::friendRows() const {
    QVariantList rows;
    for (const FriendEntry& entry : friends_) {
        const QString name = entry.user.name.trimmed();
        const QString shown = name.isEmpty() ? translateText(QStringLiteral("Друг")) : name;
        const std::optional<QString> busted = siteUrlWithAvatarCacheBust(entry.user.avatarUrl);
        rows << QVariantMap{{QStringLiteral("userId"), entry.user.id},
                            {QStringLiteral("name"), shown},
                            {QStringLiteral("initial"), shown.left(1).toUpper()},
                            {QStringLiteral("avatar"), busted.value_or(entry.user.avatarUrl.value_or(QString()))},
                            {QStringLiteral("chosen"), selected_.contains(entry.user.id)}};
    }
    return rows;
}

QVariantList WatchRoomInviteDialogState::selectedIdList() const {
    QVariantList ids;
    for (qint64 id : selected_) ids << id;
    return ids;
}

}  // namespace quorvinel

#include "moc_watch_room_invite_dialog_state.cpp"
