#pragma once

// The messages hub's one state object: the personal dialogs and group chats
// it loads page by page, the friends, the peers' details, the local pins,
// recent contacts and archive, the search fields, the selected page and the
// 3 s silent refresh that keeps what is shown current. Every page of the hub
// reads and changes it; openPmDialog is its single way to open a dialog.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"
#include "core/messages/dialog_pins.h"
#include "core/messages/friends_api.h"
#include "core/messages/messages_archive.h"
#include "core/messages/recent_pm_users_store.h"
#include "core/posts/friend_stories.h"
#include "core/posts/friends_feed_api.h"
#include "core/ui/text_field_controller.h"
#include "messages/hub/friends/friends_tab_rules.h"
#include "messages/hub/hub_view_rules.h"
#include "messages/hub/messages_hub_hooks.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <QQuickItem>

namespace quorvinel {

class MessagesHubScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int startSection READ startSection WRITE setStartSection NOTIFY startSectionChanged)
    // The hub's view: toasts and pushed pages go over its window.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY layoutChanged)
    Q_PROPERTY(bool dialogsLoading READ dialogsLoading NOTIFY dialogsChanged)
    Q_PROPERTY(bool dialogsLoadingMore READ dialogsLoadingMore NOTIFY dialogsChanged)
    Q_PROPERTY(bool dialogsHasMore READ dialogsHasMore NOTIFY dialogsChanged)
    Q_PROPERTY(QString dialogsError READ qmlDialogsError NOTIFY dialogsChanged)
    Q_PROPERTY(int dialogCount READ dialogCount NOTIFY dialogsChanged)
    Q_PROPERTY(bool groupChatsLoading READ groupChatsLoading NOTIFY groupChatsChanged)
    Q_PROPERTY(bool groupChatsLoadingMore READ groupChatsLoadingMore NOTIFY groupChatsChanged)
    Q_PROPERTY(bool groupChatsHasMore READ groupChatsHasMore NOTIFY groupChatsChanged)
    Q_PROPERTY(QString groupChatsError READ qmlGroupChatsError NOTIFY groupChatsChanged)
    Q_PROPERTY(int groupChatCount READ groupChatCount NOTIFY groupChatsChanged)
    Q_PROPERTY(int groupChatCreateLimit READ groupChatCreateLimit NOTIFY groupChatsChanged)
    Q_PROPERTY(int groupChatsCreated READ groupChatsCreated NOTIFY groupChatsChanged)
    Q_PROPERTY(int groupChatsTotal READ groupChatsTotal NOTIFY groupChatsChanged)
    Q_PROPERTY(int friendCount READ friendCount NOTIFY friendsChanged)
    Q_PROPERTY(bool friendsLoading READ friendsLoading NOTIFY friendsChanged)
    Q_PROPERTY(QString friendsError READ qmlFriendsError NOTIFY friendsChanged)
    Q_PROPERTY(int incomingFriendRequests READ incomingFriendRequests NOTIFY friendsChanged)
    Q_PROPERTY(int dialogSort READ qmlDialogSort NOTIFY searchChanged)
    Q_PROPERTY(QString messagesQuery READ messagesQuery NOTIFY searchChanged)
    Q_PROPERTY(bool messagesSearchOpen READ messagesSearchOpen WRITE setMessagesSearchOpen NOTIFY searchChanged)
    Q_PROPERTY(QString friendsQuery READ friendsQuery NOTIFY searchChanged)
    Q_PROPERTY(bool friendsSearchOpen READ friendsSearchOpen WRITE setFriendsSearchOpen NOTIFY searchChanged)
    Q_PROPERTY(quorvinel::TextFieldController* messagesSearchController READ messagesSearchController CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* friendsSearchController READ friendsSearchController CONSTANT)
    Q_PROPERTY(bool settingsRailExpanded READ settingsRailExpanded WRITE setSettingsRailExpanded NOTIFY layoutChanged)
    // Bumped whenever shown data changed without a list change (peer details).
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The view's reads (Part of the layout and the toolbar).
    Q_PROPERTY(QString toolbarLabel READ toolbarLabel NOTIFY layoutChanged)
    Q_PROPERTY(int allBadge READ allBadge NOTIFY layoutChanged)
    Q_PROPERTY(int friendsBadge READ friendsBadge NOTIFY layoutChanged)
    Q_PROPERTY(int groupChatsBadge READ groupChatsBadge NOTIFY layoutChanged)
    Q_PROPERTY(int supportBadge READ supportBadge NOTIFY layoutChanged)
    Q_PROPERTY(QString supportBadgeText READ supportBadgeLabel NOTIFY layoutChanged)
    Q_PROPERTY(bool showsLoadingLine READ showsLoadingLine NOTIFY layoutChanged)
    Q_PROPERTY(bool messagesCompactMode READ messagesCompactMode NOTIFY layoutChanged)
    Q_PROPERTY(bool supportStaff READ supportStaff NOTIFY layoutChanged)
    // The friends toolbar's reads.
    Q_PROPERTY(int friendReadFilter READ qmlFriendReadFilter NOTIFY friendsChanged)
    Q_PROPERTY(int friendSortOrder READ qmlFriendSortOrder NOTIFY friendsChanged)
    Q_PROPERTY(bool friendsOnlineOnly READ friendsOnlineOnly NOTIFY friendsChanged)
    Q_PROPERTY(int friendsCount READ friendsCount NOTIFY friendsChanged)
    Q_PROPERTY(int friendsActiveFilters READ friendsActiveFilters NOTIFY friendsChanged)
    Q_PROPERTY(QString friendsToolbarTitle READ friendsToolbarTitle NOTIFY friendsChanged)
    // The messaging and friendship settings (messages_hub_settings.cpp).
    Q_PROPERTY(QVariantMap friendSettingsValues READ friendSettingsValues NOTIFY settingsChanged)
    Q_PROPERTY(bool friendSettingsLoaded READ friendSettingsLoaded NOTIFY settingsChanged)
    Q_PROPERTY(bool friendSettingsSaving READ friendSettingsSaving NOTIFY settingsChanged)
    Q_PROPERTY(bool friendControlsEnabled READ friendControlsEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool pmMuteSaving READ pmMuteSaving NOTIFY settingsChanged)
    Q_PROPERTY(QString friendsErrorLine READ friendsErrorLine NOTIFY settingsChanged)
    Q_PROPERTY(QString pmMuteLabel READ pmMuteLabel NOTIFY settingsChanged)

public:
    static constexpr std::chrono::seconds kPollInterval{3};
    static constexpr int kPageSize = 10;
    static constexpr int kPeerBatch = 12;
    static constexpr int kCountersEvery = 10;
    static inline const QString kRailKey = QStringLiteral("messages_desktop_settings_rail_expanded_v1");

    explicit MessagesHubScreenState(QObject* parent = nullptr);
    ~MessagesHubScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }

    int startSection() const { return startSection_; }
    void setStartSection(int section);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    // The start sequence (once) and the disposal (once); the view's life
    // calls them, tests call them directly.
    void start();
    void dispose();
    bool isShown() const { return started_ && !disposed_; }

    // Loads.
    Task<void> loadDialogs(bool reset = true);
    Task<void> loadGroupChats(bool reset = true);
    Task<void> loadFriends(bool silent = false);
    Task<void> reloadArchive();
    Task<void> refreshAll();
    Task<void> silentRefresh();
    Task<void> resolvePeerDetails(QList<PmDialog> records);
    Task<void> fetchPeerProfiles(QList<PmDialog> records);
    Task<void> loadPins();
    Task<void> loadRecentPeers();
    Task<void> completePinnedEntries();
    Task<void> loadSettingsRailExpanded();

    // Actions.
    Task<void> openPmDialog(std::optional<QString> avatarUrl, qint64 peerId, QString displayName, int unreadCount = 0,
                            std::optional<QList<PmDialogListItem>> railRows = std::nullopt,
                            std::optional<qint64> peerGroupId = std::nullopt);
    Task<void> openSavedMessages();
    Task<void> openBlockedUsers();
    Task<void> createGroupChat();
    Task<void> togglePmPin(PinnedPmPeer peer);
    bool isPmPinned(qint64 peerId) const;
    Task<void> rememberRecentPeer(std::optional<qint64> groupId, std::optional<QString> avatarUrl, qint64 peerId,
                                  QString name);
    Task<void> openUserSearch();
    Task<void> savePins(DialogPins pins);

    // The dialog actions of a peer (messages_hub_dialog_actions.cpp).
    Task<void> showDialogActions(bool allowPin, std::optional<QString> avatarUrl, std::optional<qint64> groupId,
                                 qint64 peerId, QString displayName);
    Task<bool> confirmDialogAction(QString confirmLabel, QString body, QString title);
    Task<void> archiveDialog(std::optional<QString> avatarUrl, std::optional<qint64> groupId, qint64 peerId,
                             QString displayName);
    Task<void> clearDialogHistory(std::optional<QString> avatarUrl, std::optional<qint64> groupId, qint64 peerId,
                                  QString displayName);
    Task<void> deleteDialog(std::optional<QString> avatarUrl, std::optional<qint64> groupId, qint64 peerId,
                            QString displayName);
    Task<void> inviteFriendToGroupChat(UserProfile friendUser);
    Task<void> forgetRecentContact(qint64 peerId);
    std::optional<UserProfile> friendUserFor(qint64 peerId) const;
    // Sends again the server mutes that failed while archiving.
    Task<void> retryPendingServerMutes();
    // Peers whose dialog was deleted here: hidden until a newer message
    // comes, or the whole list was loaded without them.
    QSet<qint64> hiddenDeletedPeers() const;
    Q_INVOKABLE void openDialogActions(bool allowPin, const QString& avatarUrl, const QVariant& groupId, double peerId,
                                       const QString& displayName);

    // The group chats tab and its menu (messages_hub_group_chats.cpp).
    bool isGroupChatPinned(qint64 chatId) const;
    QString groupChatsEmptyText() const;
    Task<void> openGroupChat(GroupChat chat);
    Task<void> showGroupChatActions(GroupChat chat);
    Task<void> archiveGroupChat(GroupChat chat);
    Task<void> toggleGroupChatPin(PinnedGroupChat pin);
    Task<void> reorderPinnedGroupChats(int oldIndex, int newIndex);
    Task<void> leaveGroupChat(GroupChat chat);
    Task<void> toggleGroupChatNotify(GroupChat chat);
    Q_INVOKABLE void openGroupChatWith(double chatId);
    Q_INVOKABLE void openGroupChatActions(double chatId);
    Q_INVOKABLE void movePinnedGroupChat(int oldIndex, int newIndex);
    // The near-end trigger of the chats list, held after a failed page as
    // the dialogs' is.
    Q_INVOKABLE void onGroupChatListScroll(double remaining);

    // Listeners.
    void onReachabilityChanged();
    Q_INVOKABLE void onTabChanged(int index);
    void onMessagesSearchTextChanged();
    void onFriendsSearchTextChanged();
    Q_INVOKABLE void onMessagesSearchFocusChanged(bool hasFocus);
    Q_INVOKABLE void onFriendsSearchFocusChanged(bool hasFocus);

    void setSettingsRailExpanded(bool expanded);

    // Predicates.
    bool isDialogArchived(qint64 peerId) const;
    bool isSupportDialog(const PmDialog& dialog) const;
    bool matchesDialogSort(const PmDialog& dialog) const;
    QList<PmDialogListItem> friendDialogRows() const;

    // The toolbar, the sort and the header actions.
    Task<void> setDialogSort(MessageDialogSort sort);
    Q_INVOKABLE void openMessagesSearch();
    Q_INVOKABLE void closeMessagesSearch();
    // The clear button: empties a typed search, else hides the field.
    Q_INVOKABLE void clearOrHideMessagesSearch();
    Task<void> openArchive();
    Task<void> toggleCompactMode();
    // The five entries of the header's menu, in their order.
    Task<void> onMenuAction(int action);
    int groupChatsCountForLabel() const;
    QString toolbarLabel() const;
    HubBadgeCounts badgeCounts() const;
    int allBadge() const { return badgeCounts().all; }
    int friendsBadge() const { return badgeCounts().friends; }
    int groupChatsBadge() const { return badgeCounts().groupChats; }
    int supportBadge() const { return badgeCounts().support; }
    QString supportBadgeLabel() const;
    bool showsLoadingLine() const {
        return (dialogsLoading_ || groupChatsLoading_) && dialogRows_.isEmpty() && groupChatRows_.isEmpty();
    }
    bool messagesCompactMode() const;
    bool supportStaff() const;
    bool isGroupChatArchived(qint64 chatId) const;
    // The near-end trigger of the dialog lists: the distance left to the
    // end. After a failed further page it waits for a scroll back above the
    // threshold or 5 s, so a failing page is not asked for on every event.
    Q_INVOKABLE void onDialogListScroll(double remaining);
    // A drop in the pinned section, indices as the view's move reports them
    // (the row's old and new position among the shown pins).
    Task<void> onPinnedDialogsReordered(int from, int to, QList<qint64> shownPinIds);
    static constexpr double kNearEnd = 220;
    static constexpr std::chrono::seconds kNearEndRetry{5};

    Q_INVOKABLE void setDialogSortIndex(int index);
    Q_INVOKABLE QString sortLabel(int index) const;
    Q_INVOKABLE QString sortMenuLabel(int index) const;
    Q_INVOKABLE void selectTab(int index) { onTabChanged(index); }
    Q_INVOKABLE void runMenuAction(int action);
    Q_INVOKABLE void openArchivePage();
    Q_INVOKABLE void toggleCompactModePage();
    Q_INVOKABLE void moveShownPin(int from, int to, const QVariantList& shownPinIds);

    // The friends tab: its toolbar, its filters, the stories and the tiles.
    Q_INVOKABLE void openFriendsSearch();
    Q_INVOKABLE void closeFriendsSearch();
    Q_INVOKABLE void clearOrHideFriendsSearch();
    // The filter sheet's "Применить": read filter, sort order, online only.
    Q_INVOKABLE void applyFriendFilters(int readFilter, int sortOrder, bool onlineOnly);
    Q_INVOKABLE QString friendReadFilterLabelAt(int filter) const;
    Q_INVOKABLE QString friendSortLabelAt(int order) const;
    int friendsCount() const { return friendsCountOf(friendsCounters_, friends_.size()); }
    int friendsActiveFilters() const { return activeFriendFilters(friendReadFilter_, friendSortOrder_, friendsOnlineOnly_); }
    QString friendsToolbarTitle() const {
        return quorvinel::friendsToolbarTitle(friendReadFilter_, friendSortOrder_, friendsOnlineOnly_, friendsCount());
    }
    QList<FriendRow> visibleFriends() const;
    QList<FriendStory> friendStories() const;
    bool isStoryUnseen(const FriendStory& story) const { return friendStoryUnseen(story, friendStorySeen_); }
    Task<void> openFriendStory(FriendStory story);
    Task<void> openFriendsNewsFeed();
    Task<void> openFriendRequests();
    Task<void> openFriendSuggestions();
    Task<void> openFriendDialog(qint64 friendId);
    Q_INVOKABLE void openFriendStoryAt(int index);
    Q_INVOKABLE void openFriendsNewsFeedPage();
    Q_INVOKABLE void openFriendRequestsPage();
    Q_INVOKABLE void openFriendSuggestionsPage();
    Q_INVOKABLE void openFriendDialogWith(double friendId);

    // The messaging and friendship settings (messages_hub_settings.cpp).
    // Never fail: a failed save shows the previous values again.
    Task<void> saveFriendSettings(FriendSettings next);
    Task<void> togglePmMuteExceptAdmin(bool enabled);
    Task<void> openMessagesSettingsSheet();
    Task<void> testNotifications();
    const FriendSettings& friendSettings() const { return friendSettings_; }
    // Until a friends load has read the server's record the controls stay
    // off: the defaults a save would send could widen the user's scopes.
    bool friendSettingsLoaded() const { return friendSettingsLoaded_; }
    bool friendSettingsSaving() const { return friendSettingsSaving_; }
    bool friendControlsEnabled() const { return friendSettingsLoaded_ && !friendSettingsSaving_; }
    bool pmMuteSaving() const { return pmMuteSaving_; }
    QVariantMap friendSettingsValues() const;
    // `friendsError` when it holds more than blanks, else "".
    QString friendsErrorLine() const;
    // The PM-mute switch's keyed label in the app language.
    QString pmMuteLabel() const;
    // One control's change: a flag field (0-4) with a bool, a scope field
    // (5-7) with a word; a scope equal to the shown one is no change.
    Q_INVOKABLE void changeFriendSetting(int field, const QVariant& value);
    Q_INVOKABLE void setPmMuteExceptAdmin(bool enabled);
    Q_INVOKABLE void chooseChatMessageOrder(const QString& order);
    Q_INVOKABLE void openMessagesSettings();
    Q_INVOKABLE void runNotificationTest();

    // QML's entry points: each starts its task.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMoreDialogs();
    // The first page again: the retry of the dialogs' error panel and card.
    Q_INVOKABLE void retryDialogs();
    Q_INVOKABLE void loadMoreGroupChats();
    Q_INVOKABLE void retryFriends();
    Q_INVOKABLE void openDialogWith(double peerId);
    Q_INVOKABLE void openSavedMessagesPage();
    Q_INVOKABLE void openBlockedUsersPage();
    Q_INVOKABLE void openUserSearchPage();
    Q_INVOKABLE void createGroupChatPage();

    // The state as the Part names it.
    const QList<PmDialog>& dialogRows() const { return dialogRows_; }
    bool dialogsLoading() const { return dialogsLoading_; }
    const std::optional<QString>& dialogsError() const { return dialogsError_; }
    bool dialogsLoadingMore() const { return dialogsLoadingMore_; }
    bool dialogsHasMore() const { return dialogsHasMore_; }
    quint64 dialogsGeneration() const { return dialogsGeneration_; }
    const QString& dialogsSignatureText() const { return dialogsSignature_; }
    const QList<GroupChat>& groupChatRows() const { return groupChatRows_; }
    bool groupChatsLoading() const { return groupChatsLoading_; }
    const std::optional<QString>& groupChatsError() const { return groupChatsError_; }
    bool groupChatsLoadingMore() const { return groupChatsLoadingMore_; }
    bool groupChatsHasMore() const { return groupChatsHasMore_; }
    quint64 groupChatsGeneration() const { return groupChatsGeneration_; }
    int groupChatCreateLimit() const { return int(groupChatCreateLimit_); }
    int groupChatsCreated() const { return int(groupChatsCreated_); }
    int groupChatsTotal() const { return int(groupChatsTotal_); }
    const DialogPins& pins() const { return pins_; }
    const QList<RecentPmUser>& recentPeers() const { return recentPeers_; }
    const MessagesArchive& archive() const { return archive_; }
    MessageDialogSort dialogSort() const { return dialogSort_; }
    void setDialogSortValue(MessageDialogSort sort) { dialogSort_ = sort; }
    const QHash<qint64, qint64>& peerGroupIds() const { return peerGroupIds_; }
    const QHash<qint64, std::optional<QString>>& peerAvatarUrls() const { return peerAvatarUrls_; }
    const QHash<qint64, UserProfile>& peerProfiles() const { return peerProfiles_; }
    bool resolvingPeers() const { return resolvingPeers_; }
    const QString& messagesQuery() const { return messagesQuery_; }
    bool messagesSearchOpen() const { return messagesSearchOpen_; }
    void setMessagesSearchOpen(bool open);
    const QString& friendsQuery() const { return friendsQuery_; }
    bool friendsSearchOpen() const { return friendsSearchOpen_; }
    void setFriendsSearchOpen(bool open);
    TextFieldController* messagesSearchController() { return &messagesSearch_; }
    TextFieldController* friendsSearchController() { return &friendsSearch_; }
    const QList<FriendEntry>& friends() const { return friends_; }
    const FriendsCounters& friendsCounters() const { return friendsCounters_; }
    const QString& friendsSignatureText() const { return friendsSignature_; }
    bool friendsLoading() const { return friendsLoading_; }
    const std::optional<QString>& friendsError() const { return friendsError_; }
    const QList<UserPost>& friendFeedPosts() const { return friendFeedPosts_; }
    const FriendStorySeenStore::SeenMap& friendStorySeen() const { return friendStorySeen_; }
    FriendReadFilter friendReadFilterValue() const { return friendReadFilter_; }
    FriendSortOrder friendSortOrderValue() const { return friendSortOrder_; }
    bool friendsOnlineOnly() const { return friendsOnlineOnly_; }
    int currentTab() const { return currentTab_; }
    bool settingsRailExpanded() const { return settingsRailExpanded_; }
    bool pollTimerActive() const { return pollTimer_.isActive(); }
    bool silentRefreshRunning() const { return silentRefreshRunning_; }
    int silentRefreshCount() const { return silentRefreshCount_; }
    std::optional<bool> reachableNow() const { return reachableNow_; }
    int revision() const { return revision_; }

signals:
    void startSectionChanged();
    void viewChanged();
    // Every change, the lists' models' cue; the view's reads hear only of
    // the part whose values changed (see notify()).
    void changed();
    void layoutChanged();
    void dialogsChanged();
    void groupChatsChanged();
    void searchChanged();
    void friendsChanged();
    void settingsChanged();
    // The view takes the focus from a search field.
    void messagesSearchFocusDropped();
    void messagesSearchFocusRequested();
    void friendsSearchFocusDropped();
    void friendsSearchFocusRequested();

private:
    // The signed-in user's id when it is still the hub's user; 0 otherwise.
    qint64 activeUserId() const;
    bool stillFor(qint64 userId) const { return isShown() && userId > 0 && activeUserId() == userId; }
    void notify();
    void publishShownValues();
    void toast(const QString& text);
    // The dialog rows' peers and their details, from records that carry them.
    void cachePeerDetails(const PmDialog& record);
    bool applyDialogRows(const QList<PmDialog>& rows);
    bool applyGroupChatRows(const QList<GroupChat>& rows);
    void applyFriendsSnapshot(const QList<FriendEntry>& friends, const FriendsCounters& counters,
                              const QString& signature);
    Task<std::optional<PinnedPmPeer>> completedPeer(PinnedPmPeer entry, qint64 userId);
    Task<std::optional<PinnedGroupChat>> completedChat(PinnedGroupChat entry, qint64 userId);
    Task<void> completePinnedPeers(qint64 userId);
    Task<void> completePinnedChats(qint64 userId);
    void onPollTick();
    QString qmlDialogsError() const { return dialogsError_.value_or(QString()); }
    QString qmlGroupChatsError() const { return groupChatsError_.value_or(QString()); }
    QString qmlFriendsError() const { return friendsError_.value_or(QString()); }
    int qmlDialogSort() const { return int(dialogSort_); }
    int dialogCount() const { return int(dialogRows_.size()); }
    int groupChatCount() const { return int(groupChatRows_.size()); }
    int friendCount() const { return int(friends_.size()); }
    int qmlFriendReadFilter() const { return int(friendReadFilter_); }
    int qmlFriendSortOrder() const { return int(friendSortOrder_); }
    int incomingFriendRequests() const { return int(friendsCounters_.incomingRequests); }

    const MessagesHubApi& api() const { return MessagesHubApi::current(); }

    int startSection_ = 0;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool disposed_ = false;
    qint64 userId_ = 0;  // the user signed in when the hub started

    QList<PmDialog> dialogRows_;
    bool dialogsLoading_ = true;
    std::optional<QString> dialogsError_;
    bool dialogsLoadingMore_ = false;
    bool dialogsHasMore_ = true;
    quint64 dialogsGeneration_ = 0;
    QString dialogsSignature_;

    QList<GroupChat> groupChatRows_;
    bool groupChatsLoading_ = true;
    std::optional<QString> groupChatsError_;
    bool groupChatsLoadingMore_ = false;
    bool groupChatsHasMore_ = true;
    quint64 groupChatsGeneration_ = 0;
    QString groupChatsSignature_;
    qint64 groupChatCreateLimit_ = 1;
    qint64 groupChatsCreated_ = 0;
    qint64 groupChatsTotal_ = 0;

    DialogPins pins_;
    QList<RecentPmUser> recentPeers_;
    MessagesArchive archive_;
    MessageDialogSort dialogSort_ = MessageDialogSort::Standard;
    QHash<qint64, qint64> peerGroupIds_;
    QHash<qint64, std::optional<QString>> peerAvatarUrls_;
    QHash<qint64, UserProfile> peerProfiles_;
    bool resolvingPeers_ = false;

    QString messagesQuery_;
    bool messagesSearchOpen_ = false;
    bool messagesSearchFocused_ = false;
    TextFieldController messagesSearch_;
    QString friendsQuery_;
    bool friendsSearchOpen_ = false;
    bool friendsSearchFocused_ = false;
    TextFieldController friendsSearch_;

    QList<FriendEntry> friends_;
    FriendsCounters friendsCounters_;
    QString friendsSignature_;
    bool friendsLoading_ = false;
    std::optional<QString> friendsError_;
    QList<UserPost> friendFeedPosts_;
    FriendStorySeenStore::SeenMap friendStorySeen_;
    FriendReadFilter friendReadFilter_ = FriendReadFilter::All;
    FriendSortOrder friendSortOrder_ = FriendSortOrder::Newest;
    bool friendsOnlineOnly_ = false;
    FriendSettings friendSettings_;
    bool friendSettingsLoaded_ = false;
    bool friendSettingsSaving_ = false;
    bool pmMuteSaving_ = false;
    // Friends loads are numbered too, so an older load never overwrites a
    // newer one nor ends its loading flag.
    quint64 friendsGeneration_ = 0;

    int currentTab_ = 0;
    bool settingsRailExpanded_ = true;
    PeriodicTimer pollTimer_;
    bool silentRefreshRunning_ = false;
    int silentRefreshCount_ = 0;
    std::optional<bool> reachableNow_;  // none: unknown
    int revision_ = 0;
    // The view's reads as last told, by property index.
    QHash<int, QVariant> shownValues_;
    bool nearEndHeld_ = false;
    std::chrono::steady_clock::time_point nearEndRetryAt_{};

    bool chatsNearEndHeld_ = false;
    std::chrono::steady_clock::time_point chatsNearEndRetryAt_{};
    std::optional<GroupChat> groupChatById(qint64 chatId) const;
    QList<PmDialog> withoutHiddenDialogs(const QList<PmDialog>& rows);
    void releaseHiddenDialogsMissingFrom(const QList<PmDialog>& rows);
    Task<void> togglePeerNotify(qint64 peerId, QString displayName);
    Task<void> toggleBlock(qint64 peerId, QString displayName, PmBlockState state);
    Task<void> dropGroupChatPin(qint64 chatId);
    std::optional<qint64> groupIdFor(std::optional<qint64> given, qint64 peerId) const;

    QMetaObject::Connection reachabilityConnection_;
    QMetaObject::Connection compactModeConnection_;
};

}  // namespace quorvinel
