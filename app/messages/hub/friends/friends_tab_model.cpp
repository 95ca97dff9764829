#include "messages/hub/friends/friends_tab_model.h"

#include "core/async/clock.h"
#include "core/messages/conversation_utils.h"
#include "core/texts/translate.h"
#include "messages/hub/hub_lists.h"

#include <tuple>

namespace quorvinel {

FriendCardRow friendCardRow(const FriendRow& row, const QDateTime& now) {
    const UserProfile& user = row.entry.user;
    const QVariantMap avatar = friendAvatarFields(user, now);
    FriendCardRow card;
    card.friendId = user.id;
    card.name = user.name;
    card.avatarUrl = avatar.value(QStringLiteral("avatarUrl")).toString();
    card.framePath = avatar.value(QStringLiteral("framePath")).toString();
    card.decorPath = avatar.value(QStringLiteral("decorPath")).toString();
    card.online = avatar.value(QStringLiteral("online")).toBool();
    card.accent = userAccentColor(user.groupId, user.groupTitle, QColor());
    if (!row.dialog) {
        card.subtitle = translateText(QStringLiteral("В друзьях"));
        if (row.entry.friendsSince) card.timeText = formatConversationTime(*row.entry.friendsSince);
        return card;
    }
    const QString preview = friendDialogPreview(row.dialog);
    card.subtitle = preview.trimmed().isEmpty() ? translateText(QStringLiteral("Нет сообщений")) : preview;
    if (row.dialog->lastMessageAt.isValid()) card.timeText = formatConversationTime(row.dialog->lastMessageAt);
    card.badge = friendUnreadBadge(row.dialog->unread);
    return card;
}

QVariant FriendsTabModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const FriendCardRow& r = rows_[index.row()];
    switch (role) {
        case FriendIdRole: return double(r.friendId);
        case NameRole: return r.name;
        case AvatarUrlRole: return r.avatarUrl;
        case FramePathRole: return r.framePath;
        case DecorPathRole: return r.decorPath;
        case OnlineRole: return r.online;
        case SubtitleRole: return r.subtitle;
        case TimeTextRole: return r.timeText;
        case BadgeRole: return r.badge;
        case AccentRole: return r.accent;
        case HasAccentRole: return r.accent.isValid();
        case TabModelRole: return QVariant::fromValue(const_cast<FriendsTabModel*>(this));
        default: return {};
    }
}

QHash<int, QByteArray> FriendsTabModel::roleNames() const {
    return {{FriendIdRole, "friendId"}, {NameRole, "name"},         {AvatarUrlRole, "avatarUrl"},
            {FramePathRole, "framePath"}, {DecorPathRole, "decorPath"}, {OnlineRole, "online"},
            {SubtitleRole, "subtitle"}, {TimeTextRole, "timeText"}, {BadgeRole, "badge"},
            {AccentRole, "accent"},     {HasAccentRole, "hasAccent"}, {TabModelRole, "tabModel"}};
}

void FriendsTabModel::open(int row) {
    if (!hub_ || row < 0 || row >= rows_.size()) return;
    hub_->openFriendDialogWith(double(rows_[row].friendId));
}

void FriendsTabModel::openActions(int row) {
    if (!hub_ || row < 0 || row >= rows_.size()) return;
    const FriendCardRow& r = rows_[row];
    const std::optional<UserProfile> user = hub_->friendUserFor(r.friendId);
    hub_->openDialogActions(true, r.avatarUrl, user ? QVariant(double(user->groupId)) : QVariant(), double(r.friendId),
                            r.name);
}

void FriendsTabModel::setHub(MessagesHubScreenState* hub) {
    if (hub == hub_) return;
    disconnect(hubConnection_);
    hub_ = hub;
    if (hub_) hubConnection_ = connect(hub_, &MessagesHubScreenState::changed, this, &FriendsTabModel::rebuild);
    emit hubChanged();
    rebuild();
}

// Rows change in place, are added or taken at the end, and the view hears
// only of what changed: every change of the hub's rebuilds the tab, and
// its stories told anew would make the news strip's avatars again.
void FriendsTabModel::rebuild() {
    const auto shown = [this] {
        return std::make_tuple(tabState_, emptyText_, emptyOffersSuggestions_, stories_, storiesShown_,
                               incomingRequests_, rows_.size());
    };
    const auto before = shown();
    QList<FriendCardRow> next;
    const QDateTime now = clock::localNow();
    QVariantList stories;
    QString state = QStringLiteral("list");
    if (hub_) {
        const bool held = !hub_->friends().isEmpty();
        if (hub_->friendsLoading() && !held) state = QStringLiteral("loading");
        else if (hub_->friendsError() && !held) state = QStringLiteral("error");
        if (state == u"list") {
            for (const FriendRow& row : hub_->visibleFriends()) next << friendCardRow(row, now);
        }
        for (const FriendStory& story : hub_->friendStories()) {
            QVariantMap item = friendAvatarFields(story.author, now);
            const auto [from, to] = avatarPaletteFor(story.author.id);
            item.insert(QStringLiteral("friendId"), double(story.author.id));
            item.insert(QStringLiteral("unseen"), hub_->isStoryUnseen(story));
            item.insert(QStringLiteral("ringFrom"), from);
            item.insert(QStringLiteral("ringTo"), to);
            stories << item;
        }
        storiesShown_ = !stories.isEmpty() || hub_->friendsLoading();
        emptyOffersSuggestions_ = hub_->friendsQuery().isEmpty();
        emptyText_ = next.isEmpty() ? (emptyOffersSuggestions_
                                           ? translateText(QStringLiteral("У вас пока нет друзей"))
                                           : translateText(QStringLiteral("По вашему запросу друзья не найдены")))
                                    : QString();
        incomingRequests_ = int(hub_->friendsCounters().incomingRequests);
    }
    tabState_ = state;
    stories_ = stories;
    const qsizetype held = rows_.size();
    const qsizetype after = next.size();
    const QList<std::pair<int, int>> changed = changedRowRuns(rows_, next);
    if (after > held) {
        beginInsertRows({}, int(held), int(after - 1));
        rows_ = std::move(next);
        endInsertRows();
    } else if (after < held) {
        beginRemoveRows({}, int(after), int(held - 1));
        rows_ = std::move(next);
        endRemoveRows();
    } else {
        rows_ = std::move(next);
    }
    for (const auto& [first, last] : changed) emit dataChanged(index(first), index(last));
    if (shown() != before) emit contentChanged();
}

}  // namespace quorvinel

#include "moc_friends_tab_model.cpp"
