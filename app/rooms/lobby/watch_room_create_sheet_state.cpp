#include "rooms/lobby/watch_room_create_sheet_state.h"

#include "core/api/api_failure_texts.h"
#include "core/messages/chat_records.h"
#include "core/net/server_mirrors.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "core/widgets/screen_hooks.h"
#include "rooms/lobby/watch_rooms_lobby_rules.h"

#include <QUrl>

#include <algorithm>

namespace quorvinel {
namespace {

const QUrl kFriendPicker(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomFriendPicker.qml"));

QList<qint64> idsOf(const QVariantList& list) {
    QList<qint64> ids;
    for (const QVariant& value : list) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        if (ok && id > 0 && !ids.contains(id)) ids << id;
    }
    return ids;
}

QVariantList listOf(const QList<qint64>& ids) {
    QVariantList list;
    for (const qint64 id : ids) list << id;
    return list;
}

Task<std::optional<QList<qint64>>> showFriendPicker(QPointer<QQuickItem> view, QVariantList friends,
                                                    QList<qint64> chosen, int maximum) {
    const QVariantMap properties{{QStringLiteral("friends"), friends},
                                 {QStringLiteral("initialChosenIds"), listOf(chosen)},
                                 {QStringLiteral("maximum"), maximum}};
    const QVariant answer = co_await runAwaitedDialog(view, kFriendPicker, properties);
    if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
    co_return idsOf(answer.toList());
}

}  // namespace

QVariantMap watchRoomFriendRow(const FriendEntry& friendEntry) {
    const QString trimmed = friendEntry.user.name.trimmed();
    const QString name = trimmed.isEmpty() ? QStringLiteral("?") : trimmed;
    // A site path becomes an address on the current mirror: the picture
    // views would otherwise read it from the app's own resources.
    const std::optional<QString> avatar = siteUrlWithAvatarCacheBust(friendEntry.user.avatarUrl);
    return {{QStringLiteral("userId"), friendEntry.user.id},
            {QStringLiteral("name"), name},
            {QStringLiteral("initial"), name.left(1).toUpper()},
            {QStringLiteral("avatar"), avatar ? ServerMirrors::instance().normalizeSiteUrl(*avatar) : QString()}};
}

WatchRoomCreateSheetState::WatchRoomCreateSheetState(QObject* parent) : QObject(parent) {}

WatchRoomCreateSheetState::~WatchRoomCreateSheetState() { dispose(); }

void WatchRoomCreateSheetState::setTitle(const AnimeDetails& title) {
    title_ = title;
    emit changed();
}

void WatchRoomCreateSheetState::setAnimeValue(const QVariant& value) {
    if (value.canConvert<AnimeDetails>()) setTitle(value.value<AnimeDetails>());
}

void WatchRoomCreateSheetState::setUserId(qint64 id) {
    if (id == userId_) return;
    userId_ = id;
    emit changed();
}

void WatchRoomCreateSheetState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit changed();
}

void WatchRoomCreateSheetState::setPlayerTypeIndex(int index) {
    if (creating_ || index < 0 || index > 1 || WatchRoomPlayerType(index) == playerType_) return;
    playerType_ = WatchRoomPlayerType(index);
    emit changed();
}

void WatchRoomCreateSheetState::setVisibilityIndex(int index) {
    if (creating_ || index < 0 || index > 1 || WatchRoomVisibility(index) == visibility_) return;
    visibility_ = WatchRoomVisibility(index);
    emit changed();
}

void WatchRoomCreateSheetState::setEpisodeIndex(int index) {
    if (creating_) return;
    const int chosen = std::max(0, index);
    if (chosen == episodeIndex_) return;
    episodeIndex_ = chosen;
    emit changed();
}

int WatchRoomCreateSheetState::shownEpisodeIndex() const {
    const int count = int(title_.episodes().size());
    return count == 0 ? 0 : std::clamp(episodeIndex_, 0, count - 1);
}

QStringList WatchRoomCreateSheetState::episodeTitles() const {
    QStringList titles;
    for (const AnimeEpisodeLink& episode : title_.episodes()) titles << translateText(episode.title);
    return titles;
}

void WatchRoomCreateSheetState::setAutoNext(bool on) {
    if (creating_ || on == autoNext_) return;
    autoNext_ = on;
    emit changed();
}

bool WatchRoomCreateSheetState::internalAvailable() const { return titleHasInternalEpisodes(title_); }

bool WatchRoomCreateSheetState::kodikAvailable() const { return titleHasKodikLink(title_); }

QVariantList WatchRoomCreateSheetState::friendRows() const {
    QVariantList rows;
    for (const FriendEntry& entry : friends_) rows << watchRoomFriendRow(entry);
    return rows;
}

QVariantList WatchRoomCreateSheetState::selectedFriendRows() const {
    QVariantList rows;
    for (const FriendEntry& entry : friends_) {
        if (selected_.contains(entry.user.id)) rows << watchRoomFriendRow(entry);
    }
    return rows;
}

QVariantList WatchRoomCreateSheetState::selectedIdList() const { return listOf(selected_); }

bool WatchRoomCreateSheetState::animationsEnabled() const {
    return !AppSettings::instance().watchRoomsAnimationsDisabled();
}

void WatchRoomCreateSheetState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    playerType_ = initialWatchRoomPlayerType(title_);
    emit changed();
    (void)loadFriends();
}

void WatchRoomCreateSheetState::dispose() { disposed_ = true; }

Task<void> WatchRoomCreateSheetState::loadFriends() {
    QPointer<WatchRoomCreateSheetState> self(this);
    const quint64 generation = ++friendsGeneration_;
    friendsLoading_ = true;
    friendsError_.reset();
    emit changed();
    QList<FriendEntry> collected;
    std::exception_ptr failure;
    try {
        int start = 0;
        for (int page = 0; page < kFriendsPageLimit; ++page) {
            PagedResult<FriendEntry> read;
            if (services_.readFriends)
                read = co_await services_.readFriends(kFriendsPageSize, userId_, start);
            else
                read = co_await FriendsApi::getFriendsList(kFriendsPageSize, userId_, start);
            if (!self) co_return;
            collected << read.items;
            if (!read.hasMore || read.items.isEmpty()) break;
            start += int(read.items.size());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !shown() || generation != friendsGeneration_) co_return;
    friendsLoading_ = false;
    if (failure)
        friendsError_ = cleanErrorText(failure);
    else
        friends_ = std::move(collected);
    emit changed();
}

Task<void> WatchRoomCreateSheetState::openFriendPicker() {
    QPointer<WatchRoomCreateSheetState> self(this);
    if (creating_ || friends_.isEmpty()) co_return;
    std::optional<QList<qint64>> picked;
    if (services_.pickFriends)
        picked = co_await services_.pickFriends(view_, friendRows(), selected_, kWatchRoomInviteMaximum);
    else
        picked = co_await showFriendPicker(view_, friendRows(), selected_, kWatchRoomInviteMaximum);
    if (!picked || !self || !shown()) co_return;
    takePickedFriends(*picked);
}

void WatchRoomCreateSheetState::takePickedFriends(const QList<qint64>& ids) {
    selected_ = ids.mid(0, kWatchRoomInviteMaximum);
    emit changed();
}

void WatchRoomCreateSheetState::removeFriend(double userId) {
    const auto id = qint64(userId);
    if (id <= 0 || creating_ || !selected_.removeOne(id)) return;
    emit changed();
}

void WatchRoomCreateSheetState::clearFriends() {
    if (creating_ || selected_.isEmpty()) return;
    selected_.clear();
    emit changed();
}

Task<void> WatchRoomCreateSheetState::createRoom() {
    QPointer<WatchRoomCreateSheetState> self(this);
    if (creating_ || !shown()) co_return;
    const QList<AnimeEpisodeLink>& episodes = title_.episodes();
    std::optional<AnimeEpisodeLink> episode;
    const int index = shownEpisodeIndex();
    if (playerType_ == WatchRoomPlayerType::Internal && !episodes.isEmpty()) episode = episodes.at(index);
    const QString source = (playerType_ == WatchRoomPlayerType::Voice ? title_.kodikUrl().value_or(QString())
                                                                       : (episode ? episode->link : QString()))
                               .trimmed();
    if (source.isEmpty()) {
        toast(QStringLiteral("Выберите доступный источник плеера"));
        co_return;
    }
    creating_ = true;
    emit changed();

    WatchRoomCreateArguments room;
    room.postId = title_.id();
    room.animeTitle = title_.title();
    room.roomTitle = title_.title();
    room.poster = title_.poster().value_or(QString());
    room.playerType = playerType_;
    room.visibility = visibility_;
    room.episodeIndex = episode ? index : 0;
    if (episode && !episode->title.trimmed().isEmpty())
        room.episodeTitle = episode->title;
    else
        room.episodeTitle = title_.currentEpisodeLabel().value_or(QString());
    room.episodeUrl = episode ? episode->link : QString();
    room.kodikUrl = title_.kodikUrl().value_or(QString());
    room.sourceUrl = source;
    room.qualityUrl = source;
    room.autoNextEnabled = autoNext_;
    room.inviteUserIds = selected_;

    std::optional<WatchRoomCreateResult> made;
    std::exception_ptr failure;
    try {
        if (services_.create)
            made = co_await services_.create(room, userId_);
        else
            made = co_await WatchRoomsApi::createWatchRoom(room, userId_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !shown()) co_return;
    if (made) {
        created_ = made;
        emit finished(QVariant::fromValue(*made));
        co_return;
    }
    // The sheet stays open with its choices.
    toast(cleanErrorText(failure));
    creating_ = false;
    emit changed();
}

void WatchRoomCreateSheetState::toast(const QString& text) {
    if (services_.toast)
        services_.toast(view_, text);
    else
        showTextToast(view_, text);
}

WatchRoomFriendPickerState::WatchRoomFriendPickerState(QObject* parent) : QObject(parent) {}

QVariantList WatchRoomFriendPickerState::chosenIdList() const { return listOf(chosen_); }

void WatchRoomFriendPickerState::setChosenIdList(const QVariantList& ids) {
    chosen_ = idsOf(ids);
    emit changed();
}

void WatchRoomFriendPickerState::setMaximum(int maximum) {
    if (maximum == maximum_) return;
    maximum_ = std::max(0, maximum);
    emit changed();
}

void WatchRoomFriendPickerState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit changed();
}

bool WatchRoomFriendPickerState::isChosen(double userId) const { return chosen_.contains(qint64(userId)); }

void WatchRoomFriendPickerState::toggleFriend(double userId, bool chosen) {
    const auto id = qint64(userId);
    if (id <= 0) return;
    if (chosen) {
        if (chosen_.contains(id)) return;
        if (chosen_.size() >= maximum_) {
            const QString text = QStringLiteral("Можно выбрать до 20 друзей");
            if (toast_)
                toast_(text);
            else
                showTextToast(view_, text);
            return;
        }
        chosen_ << id;
    } else if (!chosen_.removeOne(id)) {
        return;
    }
    emit changed();
}

void WatchRoomFriendPickerState::clear() {
    if (chosen_.isEmpty()) return;
    chosen_.clear();
    emit changed();
}

}  // namespace quorvinel

#include "moc_watch_room_create_sheet_state.cpp"
