#include "messages/hub/messages_hub_screen_state.h"

#include "core/async/async.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/net/site_url_normalisation.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/desktop_navigation_controller.h"
#include "core/ui/shown_values.h"
#include "desktop/desktop_window_service.h"
#include "messages/hub/hub_lists.h"

#include <QMetaMethod>
#include <QQuickItem>

namespace quorvinel {

MessagesHubScreenState::MessagesHubScreenState(QObject* parent) : QObject(parent) {
    if (auto* item = qobject_cast<QQuickItem*>(parent)) view_ = item;
}

MessagesHubScreenState::~MessagesHubScreenState() { dispose(); }

void MessagesHubScreenState::setStartSection(int section) {
    if (section == startSection_) return;
    startSection_ = section;
    emit startSectionChanged();
}

void MessagesHubScreenState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit viewChanged();
}

qint64 MessagesHubScreenState::activeUserId() const { return UserSession::instance().currentUserId(); }

void MessagesHubScreenState::notify() {
    ++revision_;
    publishShownValues();
    emit changed();
}

// Each part of the view's reads is told only when one of its values changed:
// a chip or a refresh re-reads what it touched, not all the toolbar, counts
// and settings bound to the hub.
void MessagesHubScreenState::publishShownValues() {
    static const QList<QMetaMethod> parts = {
        QMetaMethod::fromSignal(&MessagesHubScreenState::layoutChanged),
        QMetaMethod::fromSignal(&MessagesHubScreenState::dialogsChanged),
        QMetaMethod::fromSignal(&MessagesHubScreenState::groupChatsChanged),
        QMetaMethod::fromSignal(&MessagesHubScreenState::searchChanged),
        QMetaMethod::fromSignal(&MessagesHubScreenState::friendsChanged),
        QMetaMethod::fromSignal(&MessagesHubScreenState::settingsChanged),
    };
    quorvinel::publishShownValues(*this, staticMetaObject, parts, shownValues_);
}

void MessagesHubScreenState::toast(const QString& text) {
    if (!isShown()) return;
    const MessagesHubPages& pages = messagesHubPages();
    if (pages.showToast) {
        pages.showToast(view_, text);
        return;
    }
    if (view_) showAppToast(view_, AppToastData{.message = text});
}

void MessagesHubScreenState::start() {
    if (started_) return;
    started_ = true;
    const QPointer<MessagesHubScreenState> self(this);
    // 1. The first page; never remembered.
    currentTab_ = hubStartTab(startSection_);
    // 2.
    launch([self]() -> Task<void> {
        if (self) co_await self->loadSettingsRailExpanded();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->retryPendingServerMutes();
    });
    // 3. Decorations appear once their catalogue is in.
    launch([self, refresh = api().refreshDecorCatalog]() -> Task<void> {
        try {
            co_await refresh();
        } catch (...) {
            co_return;
        }
        if (self && self->isShown()) self->notify();
    });
    // 4. The first run only records the value.
    ConnectivityMonitor::instance().retain();
    reachabilityConnection_ = connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                                      [this] { onReachabilityChanged(); });
    onReachabilityChanged();
    // The compact mode is the window service's and changes outside the hub
    // too (the root screen leaves it on another tab): the header and the
    // rail follow it.
    compactModeConnection_ = connect(&DesktopWindowService::instance(), &DesktopWindowService::revisionChanged, this,
                                     [this] {
                                         if (isShown()) notify();
                                     });
    // 5. The focus listeners are the view's: it reports through the invokables.
    connect(&messagesSearch_, &TextFieldController::changed, this, [this] { onMessagesSearchTextChanged(); });
    connect(&friendsSearch_, &TextFieldController::changed, this, [this] { onFriendsSearchTextChanged(); });
    // 6.
    launch([self]() -> Task<void> {
        if (self) co_await self->loadPins();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadRecentPeers();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->refreshAll();
    });
    // The desktop's refresh action stands in for pull-to-refresh.
    DesktopNavigationController::instance().setScreenRefreshHandler(this, [self]() -> Task<void> {
        if (self) co_await self->refreshAll();
    });
    // 7.
    pollTimer_.stop();
    pollTimer_.start(kPollInterval, [self] {
        if (self) self->onPollTick();
    });
    publishShownValues();
    emit changed();
}

void MessagesHubScreenState::dispose() {
    if (!started_ || disposed_) return;
    disposed_ = true;
    disconnect(reachabilityConnection_);
    ConnectivityMonitor::instance().release();
    pollTimer_.stop();
    disconnect(compactModeConnection_);
    disconnect(&messagesSearch_, nullptr, this, nullptr);
    disconnect(&friendsSearch_, nullptr, this, nullptr);
    DesktopNavigationController::instance().removeScreenRefreshHandler(this);
}

// Every tick, whatever the window's state: the hub keeps no lifecycle
// observer of its own, and a tick costs nothing while a load runs.
void MessagesHubScreenState::onPollTick() {
    if (!isShown()) return;
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->silentRefresh();
    });
}

void MessagesHubScreenState::onReachabilityChanged() {
    if (disposed_) return;
    std::optional<bool> now;
    switch (AppReachability::instance().status()) {
        case AppReachabilityStatus::Online: now = true; break;
        case AppReachabilityStatus::Offline: now = false; break;
        default: break;
    }
    const std::optional<bool> before = reachableNow_;
    reachableNow_ = now;
    if (before == false && now == true) {
        const QPointer<MessagesHubScreenState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->silentRefresh();
        });
    }
}

void MessagesHubScreenState::onTabChanged(int index) {
    if (!isShown() || index == currentTab_) return;
    currentTab_ = index;
    notify();
    if (index == hubtab::kFriends) {
        emit messagesSearchFocusDropped();
        const QPointer<MessagesHubScreenState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->loadFriends(true);
        });
    } else {
        emit friendsSearchFocusDropped();
    }
}

void MessagesHubScreenState::onMessagesSearchTextChanged() {
    const QString trimmed = messagesSearch_.text().trimmed();
    if (trimmed == messagesQuery_) return;
    messagesQuery_ = trimmed;
    if (!trimmed.isEmpty()) messagesSearchOpen_ = true;
    notify();
}

void MessagesHubScreenState::onFriendsSearchTextChanged() {
    const QString trimmed = friendsSearch_.text().trimmed();
    if (trimmed == friendsQuery_) return;
    friendsQuery_ = trimmed;
    if (!trimmed.isEmpty()) friendsSearchOpen_ = true;
    notify();
}

void MessagesHubScreenState::onMessagesSearchFocusChanged(bool hasFocus) {
    messagesSearchFocused_ = hasFocus;
    if (hasFocus || !messagesSearch_.text().trimmed().isEmpty() || !messagesSearchOpen_ || !isShown()) return;
    messagesSearchOpen_ = false;
    notify();
}

void MessagesHubScreenState::onFriendsSearchFocusChanged(bool hasFocus) {
    friendsSearchFocused_ = hasFocus;
    if (hasFocus || !friendsSearch_.text().trimmed().isEmpty() || !friendsSearchOpen_ || !isShown()) return;
    friendsSearchOpen_ = false;
    notify();
}

void MessagesHubScreenState::setMessagesSearchOpen(bool open) {
    if (open == messagesSearchOpen_) return;
    messagesSearchOpen_ = open;
    notify();
}

void MessagesHubScreenState::setFriendsSearchOpen(bool open) {
    if (open == friendsSearchOpen_) return;
    friendsSearchOpen_ = open;
    notify();
}

Task<void> MessagesHubScreenState::loadSettingsRailExpanded() {
    const QPointer<MessagesHubScreenState> self(this);
    bool stored = true;
    try {
        const auto store = co_await PreferencesStore::instance();
        stored = store->getBool(kRailKey).value_or(true);
    } catch (...) {
        co_return;
    }
    if (!self || !self->isShown() || self->settingsRailExpanded_ == stored) co_return;
    self->settingsRailExpanded_ = stored;
    self->notify();
}

void MessagesHubScreenState::setSettingsRailExpanded(bool expanded) {
    if (isShown() && expanded != settingsRailExpanded_) {
        settingsRailExpanded_ = expanded;
        notify();
    }
    // Written on every call, changed or not.
    launch([expanded]() -> Task<void> {
        try {
            const auto store = co_await PreferencesStore::instance();
            co_await store->setBool(kRailKey, expanded);
        } catch (...) {
        }
    });
}

// One silent refresh. Its reads never change the loading flags; what it
// brings is applied only when it is still current and shows a change.
Task<void> MessagesHubScreenState::silentRefresh() {
    if (!isShown()) co_return;
    if (silentRefreshRunning_ || dialogsLoading_ || groupChatsLoading_ || dialogsLoadingMore_ ||
        groupChatsLoadingMore_ || friendsLoading_)
        co_return;
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    silentRefreshRunning_ = true;
    ++silentRefreshCount_;
    const quint64 dialogsGen = dialogsGeneration_;
    const quint64 chatsGen = groupChatsGeneration_;
    const quint64 friendsGen = friendsGeneration_;
    const int dialogLimit = heldRowsToAsk(dialogRows_.size(), 10, 10, 100);
    const int chatLimit = heldRowsToAsk(groupChatRows_.size(), 10, 10, 100);
    const int friendLimit = heldRowsToAsk(friends_.size(), 100, 30, 100);
    const QString sort = dialogSortModeText(dialogSort_);

    const MessagesHubApi& reads = api();
    Task<QList<PmDialog>> dialogsRead = reads.getPmDialogs(dialogLimit, 0, userId, sort);
    Task<QList<GroupChat>> chatsRead = reads.getGroupChats(chatLimit, 0, userId, sort);
    Task<PagedResult<FriendEntry>> friendsRead = reads.getFriendsList(friendLimit, userId, 0);
    Task<FriendsCounters> countersRead = reads.getFriendsCounters(userId);
    std::optional<QList<PmDialog>> dialogs;
    std::optional<QList<GroupChat>> chats;
    std::optional<PagedResult<FriendEntry>> friendsPage;
    std::optional<FriendsCounters> counters;
    try {
        dialogs = co_await dialogsRead;
    } catch (...) {
    }
    try {
        chats = co_await chatsRead;
    } catch (...) {
    }
    try {
        friendsPage = co_await friendsRead;
    } catch (...) {
    }
    try {
        counters = co_await countersRead;
    } catch (...) {
    }
    if (!self) co_return;
    if (!stillFor(userId) || !dialogs || !chats) {
        silentRefreshRunning_ = false;
        co_return;
    }

    const bool dialogsCurrent = dialogsGeneration_ == dialogsGen;
    const bool chatsCurrent = groupChatsGeneration_ == chatsGen;
    const QString newDialogsSignature = dialogsSignature(*dialogs);
    const QString newChatsSignature = groupChatsSignature(*chats);
    const bool dialogsChanged = dialogsCurrent && newDialogsSignature != dialogsSignature_;
    const bool chatsChanged = chatsCurrent && newChatsSignature != groupChatsSignature_;
    const bool snapshotCame = friendsPage && counters && friendsGeneration_ == friendsGen;
    QString newFriendsSignature;
    if (snapshotCame) newFriendsSignature = quorvinel::friendsSignature(friendsPage->items, *counters, clock::localNow());
    const bool friendsChanged = snapshotCame && newFriendsSignature != friendsSignature_;
    const bool staleFlags =
        dialogsError_ || groupChatsError_ || friendsError_ || dialogsLoading_ || groupChatsLoading_;
    if (dialogsChanged || chatsChanged || friendsChanged || staleFlags) {
        if (dialogsChanged) applyDialogRows(*dialogs);
        if (chatsChanged) applyGroupChatRows(*chats);
        if (snapshotCame) applyFriendsSnapshot(friendsPage->items, *counters, newFriendsSignature);
        // A list whose reset load started meanwhile keeps that load's flags.
        if (dialogsCurrent) {
            dialogsLoading_ = false;
            dialogsError_.reset();
        }
        if (chatsCurrent) {
            groupChatsLoading_ = false;
            groupChatsError_.reset();
        }
        notify();
    }
    if (dialogsCurrent) {
        ConversationsStore::instance().mergeDialogs(*dialogs);
        launch([self, rows = *dialogs]() -> Task<void> {
            if (self) co_await self->resolvePeerDetails(rows);
        });
    }
    if (chatsCurrent) ConversationsStore::instance().mergeGroupChats(*chats);

    if (silentRefreshCount_ % kCountersEvery == 0 && chatsCurrent) {
        std::optional<GroupChatCounters> chatCounters;
        try {
            chatCounters = co_await api().getGroupChatCounters(userId);
        } catch (...) {
        }
        if (!self) co_return;
        if (!stillFor(userId) || groupChatsGeneration_ != chatsGen) {
            silentRefreshRunning_ = false;
            co_return;
        }
        if (chatCounters) {
            const qint64 total = chatCounters->totalCount.value_or(groupChatsTotal_);
            if (chatCounters->createLimit != groupChatCreateLimit_ || chatCounters->createdCount != groupChatsCreated_ ||
                total != groupChatsTotal_) {
                groupChatCreateLimit_ = chatCounters->createLimit;
                groupChatsCreated_ = chatCounters->createdCount;
                groupChatsTotal_ = total;
                notify();
            }
        }
    }
    silentRefreshRunning_ = false;
}

void MessagesHubScreenState::applyFriendsSnapshot(const QList<FriendEntry>& friends, const FriendsCounters& counters,
                                                  const QString& signature) {
    if (signature == friendsSignature_ && !friendsError_ && !friendsLoading_) return;
    friendsSignature_ = signature;
    friendsCounters_ = counters;
    friends_ = friends;
    friendFeedPosts_ = postsOfFriends(friendFeedPosts_, friends_);
    friendsError_.reset();
    friendsLoading_ = false;
}

Task<void> MessagesHubScreenState::openPmDialog(std::optional<QString> avatarUrl, qint64 peerId, QString displayName,
                                                int unreadCount, std::optional<QList<PmDialogListItem>> railRows,
                                                std::optional<qint64> peerGroupId) {
    const QPointer<MessagesHubScreenState> self(this);
    // 1.
    std::optional<qint64> group = peerGroupId;
    if (!group && peerGroupIds_.contains(peerId)) group = peerGroupIds_.value(peerId);
    // 2.
    const QList<PmDialogListItem> friendRows = friendDialogRows();
    const bool friendFlag = railRows.has_value() || currentTab_ == hubtab::kFriends ||
                            std::any_of(friendRows.begin(), friendRows.end(),
                                        [&](const PmDialogListItem& row) { return row.peerId == peerId; });
    PmDialogOpenArgs args{peerId, displayName, avatarUrl, group, unreadCount, std::nullopt, friendFlag};
    if (railRows) args.railRows = railRows;
    else if (friendFlag) args.railRows = friendRows;
    // 3.
    launch([self, group, avatarUrl, peerId, displayName]() -> Task<void> {
        if (self) co_await self->rememberRecentPeer(group, avatarUrl, peerId, displayName);
    });
    // 4.
    const auto open = messagesHubPages().openPmDialog;
    if (open) co_await open(view_, std::move(args));
    if (!self || !self->isShown()) co_return;
    // 5. The dialog screen may have archived or restored the conversation.
    Task<void> archive = self->reloadArchive();
    Task<void> dialogs = self->loadDialogs(true);
    Task<void> friends = self->loadFriends(true);
    co_await archive;
    co_await dialogs;
    co_await friends;
}

Task<void> MessagesHubScreenState::openSavedMessages() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account) co_return;
    const QString avatar = normalizeMediaUrl(account->avatarUrl.value_or(QString()));
    co_await openPmDialog(avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar), account->id,
                          translateText(QStringLiteral("Сохраненные сообщения")));
}

Task<void> MessagesHubScreenState::openBlockedUsers() {
    const auto open = messagesHubPages().openBlockedUsers;
    if (open) co_await open(view_);
}

Task<void> MessagesHubScreenState::createGroupChat() {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    if (groupChatsCreated_ >= groupChatCreateLimit_) {
        toast(translateTextWith(QStringLiteral("Лимит создания бесед: {limit}"), {{QStringLiteral("limit"), groupChatCreateLimit_}}));
        co_return;
    }
    const MessagesHubPages pages = messagesHubPages();
    if (!pages.createGroupChat) co_return;
    const std::optional<GroupChat> chat = co_await pages.createGroupChat(view_);
    if (!self || !chat) co_return;
    co_await self->loadGroupChats(true);
    if (!self || !self->isShown()) co_return;
    if (pages.openGroupChat) {
        GroupChat opened = *chat;
        opened.avatar = siteUrlWithAvatarCacheBust(chat->avatar);
        co_await pages.openGroupChat(self->view_, opened);
        if (!self || !self->isShown()) co_return;
        Task<void> archive = self->reloadArchive();
        Task<void> chats = self->loadGroupChats(true);
        co_await archive;
        co_await chats;
    }
}

bool MessagesHubScreenState::isDialogArchived(qint64 peerId) const {
    return std::any_of(archive_.pm.begin(), archive_.pm.end(),
                       [&](const ArchivedConversation& entry) { return entry.id == peerId; });
}

bool MessagesHubScreenState::isSupportDialog(const PmDialog& dialog) const {
    if (isSupportGroup(dialog.peerGroupId)) return true;
    const auto cached = peerGroupIds_.constFind(dialog.peerId);
    return cached != peerGroupIds_.constEnd() && isSupportGroup(*cached);
}

bool MessagesHubScreenState::matchesDialogSort(const PmDialog& dialog) const {
    switch (dialogSort_) {
        case MessageDialogSort::UnreadOnly: return dialog.unread >= 1;
        case MessageDialogSort::ReadOnly: return dialog.unread <= 0;
        case MessageDialogSort::RecentOnly:
            return std::any_of(recentPeers_.begin(), recentPeers_.end(),
                               [&](const RecentPmUser& user) { return user.peerId == dialog.peerId; });
        default: return true;
    }
}

QList<PmDialogListItem> MessagesHubScreenState::friendDialogRows() const {
    return quorvinel::friendDialogRows(friends_, ConversationsStore::instance().dialogs().items);
}

// QML's entry points.
void MessagesHubScreenState::refresh() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->refreshAll();
    });
}

void MessagesHubScreenState::loadMoreDialogs() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->loadDialogs(false);
    });
}

void MessagesHubScreenState::retryDialogs() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->loadDialogs(true);
    });
}

void MessagesHubScreenState::loadMoreGroupChats() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->loadGroupChats(false);
    });
}

void MessagesHubScreenState::retryFriends() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->loadFriends(false);
    });
}

void MessagesHubScreenState::openDialogWith(double peerId) {
    const auto it = std::find_if(dialogRows_.begin(), dialogRows_.end(),
                                 [&](const PmDialog& d) { return d.peerId == qint64(peerId); });
    if (it == dialogRows_.end()) return;
    const PmDialog dialog = *it;
    const QPointer<MessagesHubScreenState> self(this);
    const std::optional<QString> avatar = peerAvatarUrls_.value(dialog.peerId, dialog.avatar);
    launch([self, dialog, avatar]() -> Task<void> {
        if (self)
            co_await self->openPmDialog(avatar, dialog.peerId, dialog.peerName, int(dialog.unread), std::nullopt,
                                        dialog.peerGroupId);
    });
}

void MessagesHubScreenState::openSavedMessagesPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openSavedMessages();
    });
}

void MessagesHubScreenState::openBlockedUsersPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openBlockedUsers();
    });
}

void MessagesHubScreenState::openUserSearchPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openUserSearch();
    });
}

void MessagesHubScreenState::createGroupChatPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->createGroupChat();
    });
}

}  // namespace quorvinel

#include "moc_messages_hub_screen_state.cpp"
