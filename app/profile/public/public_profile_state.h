#pragma once

// The data side of another user's profile page and the viewer's actions on
// it: which profile it shows (peeked from the cache first), the sections it
// loads for that profile, the recorded view, the friendship state, the
// recent comments, the 45 s silent refresh and the header sound. Results of
// a load that was re-targeted or left are dropped (isCurrentLoad).

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "core/json.h"
#include "core/messages/friends_api.h"
#include "core/profile/list_compatibility.h"
#include "core/profile/login_history.h"
#include "core/profile/pinned_favorite_entry.h"
#include "core/profile/profile_favorites.h"
#include "core/profile/public_profile_data.h"
#include "core/users/list_statistics.h"
#include "core/users/paged_result.h"
#include "core/users/profile_stats.h"
#include "core/users/user_achievements.h"
#include "core/users/user_profile.h"
#include "core/widgets/member_avatar.h"

#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

class PublicProfileState;

// What the page needs of other subsystems; unset members use the app's own
// requests, or do nothing for views that are not there yet.
struct PublicProfileHooks {
    std::function<Task<UserProfile>(qint64 userId, QString profileContext)> fetchProfile;
    std::function<Task<void>(qint64 targetUserId, qint64 viewerId)> addProfileView;
    std::function<Task<UserCommentsPage>(int limit, int start, qint64 userId, std::optional<int> form)> getComments;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> getFriendState;
    std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 peerId, qint64 userId)> getMutualFriends;
    std::function<Task<std::optional<QString>>(qint64 postId)> titleName;
    std::function<Task<ProfileFavorites>(qint64 userId)> getFavorites;
    std::function<Task<QList<PinnedFavoriteEntry>>(qint64 userId)> getPinned;
    // A title's poster address ("" when none).
    std::function<Task<QString>(qint64 postId)> titlePoster;
    std::function<Task<ListCompatibility>(qint64 targetUserId)> compareLists;
    // The public achievements and the profile counters (the profile
    // requests when unset).
    std::function<Task<UserAchievements>(qint64 userId)> getAchievements;
    std::function<Task<ProfileStats>(qint64 userId)> getStats;
    // The decoration catalogue's refresh (ProfileDecorCatalog when unset).
    std::function<Task<void>()> refreshDecorCatalog;
    // The list statistics (the profile requests when unset).
    std::function<Task<ListStatistics>(qint64 userId)> getListAnalytics;
    // Views.
    std::function<void(QQuickItem* view, QString text)> notice;
    std::function<Task<void>(QQuickItem* view, QString name, ListCompatibility compatibility)> showCompatibility;
    std::function<void(QQuickItem* view, qint64 focusUserId)> openAchievementsTop;
    // The ranks screen on its month tab, for the shown user.
    std::function<void(QQuickItem* view, qint64 userId)> openRanks;
    std::function<Task<void>(QQuickItem* view, QString name, QList<LoginHistoryEntry> entries)> showLoginHistory;
    std::function<void(QQuickItem* view, UserProfile profile, QString avatarUrl)> openConversation;
    // The friendship sheet for the shown user's face (name, picture, avatar
    // decoration and frame, as the header draws them): the chosen entry
    // ("send", "accept", "reject", "cancel", "remove", "mutual"), none when
    // dismissed.
    std::function<Task<std::optional<QString>>(QQuickItem* view, FriendshipState state, MemberAvatar face)>
        askFriendAction;
    std::function<Task<void>(QQuickItem* view, QString mode, qint64 userId, QString title)> openFriendUsers;
    std::function<Task<void>(QQuickItem* view, qint64 authorUserId, QString title)> openUserPosts;
    // The sheet "Пригласить в беседу" for the shown user.
    std::function<void(QQuickItem* view, UserProfile user)> inviteToGroupChat;
    std::function<void(QQuickItem* view, qint64 userId)> openPublicProfile;
    // The title of a favourite or a comment, loaded before the screen
    // (still shown) pushes its page.
    std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> fetchTitle;
    std::function<void(QQuickItem* view, AnimeDetails title)> openTitle;
    // The collection dialog: the lists, the tab, the limits and whether
    // entries may be removed; it calls back into the state while open.
    std::function<Task<void>(QQuickItem* view, PublicProfileState* state, bool removable)> showFavoritesCollection;
    std::function<Task<ProfileFavoritesActiveTab>(ProfileFavoritesActiveTab tab, qint64 userId)> saveFavoritesTab;
    std::function<Task<FavoriteCharacterToggleResult>(FavoriteCharacterEntry entry, qint64 userId)> unfavoriteCharacter;
    std::function<Task<bool>(qint64 postId, qint64 userId)> unpinAnime;
    // The game-activity panel's view, given "userId", "isOwnProfile" and
    // "footer"; the panel stays out while it is empty.
    QUrl gameActivityPanelView;
};

// The process-wide defaults every new state starts from; areas above this
// one fill in the pages they own at start-up.
PublicProfileHooks& publicProfileHooks();
// The friendship sheet over `view`, the start-up's askFriendAction.
Task<std::optional<QString>> showFriendshipActionsSheet(QQuickItem* view, FriendshipState state, MemberAvatar face);

// Fills missing posters from the title records, each kept 30 days under
// "anime_poster:{post id}"; lookups run side by side, the order stays, a
// failed one keeps its entry.
Task<QList<PinnedFavoriteEntry>> fillPinnedPosters(QList<PinnedFavoriteEntry> entries,
                                                   std::function<Task<QString>(qint64 postId)> poster = {});

// The percent of a comparison ("percent" or "compatibility_percent") within 0..100.
int compatibilityPercent(const Json& compatibility);
// "compareUserListCompatibility": the empty record for targets below 1 and
// for a result that is not a map.
Task<ListCompatibility> compareUserListCompatibility(qint64 targetUserId);

class PublicProfileState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId READ userIdNumber WRITE setUserIdNumber NOTIFY targetChanged)
    Q_PROPERTY(bool fromConversations READ fromConversations WRITE setFromConversations NOTIFY targetChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    // The page is covered by another route: the refresh skips.
    Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY changed)
    Q_PROPERTY(bool profileLoading READ profileLoading NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool headerMuted READ headerMuted NOTIFY changed)
    Q_PROPERTY(bool headerSoundBusy READ headerSoundBusy NOTIFY changed)
    Q_PROPERTY(bool friendActionBusy READ friendActionBusy NOTIFY changed)
    Q_PROPERTY(bool compatibilityBusy READ compatibilityBusy NOTIFY changed)
    // The comparison's own load: the compare button turns only while it runs,
    // not while its sheet is shown.
    Q_PROPERTY(bool compatibilityLoading READ compatibilityLoading NOTIFY changed)
    Q_PROPERTY(int buildGeneration READ buildGeneration NOTIFY changed)
    // What the page shows (public_profile_state_page.cpp).
    Q_PROPERTY(QVariant profileValue READ profileValue NOTIFY changed)
    Q_PROPERTY(bool owner READ isOwner NOTIFY changed)
    Q_PROPERTY(QUrl gameActivityPanelView READ gameActivityPanelView CONSTANT)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(bool hiddenFromViewer READ hiddenFromViewer NOTIFY changed)
    Q_PROPERTY(bool friendStateLoading READ friendStateLoading NOTIFY changed)
    Q_PROPERTY(QVariant friendStatus READ friendStatus NOTIFY changed)
    Q_PROPERTY(bool isFriend READ isFriend NOTIFY changed)
    Q_PROPERTY(QVariantList mutualFriendsList READ mutualFriendsList NOTIFY changed)
    Q_PROPERTY(int mutualTotal READ mutualTotal NOTIFY changed)
    Q_PROPERTY(QVariantList commentsList READ commentsList NOTIFY changed)
    Q_PROPERTY(bool commentsLoading READ commentsLoading NOTIFY changed)
    Q_PROPERTY(bool commentsHasMore READ commentsHasMore NOTIFY changed)
    // The first page failed outright: an error with a retry, not "no comments".
    Q_PROPERTY(bool commentsFailed READ commentsFailed NOTIFY changed)
    Q_PROPERTY(QVariant achievements READ qmlAchievements NOTIFY changed)
    Q_PROPERTY(bool achievementsLoading READ achievementsLoading NOTIFY changed)
    Q_PROPERTY(QVariant stats READ qmlStats NOTIFY changed)
    Q_PROPERTY(bool statsLoading READ statsLoading NOTIFY changed)
    // The desktop overview's tab: "activity", "profile" or "friends".
    Q_PROPERTY(QString desktopTab READ desktopTab WRITE setDesktopTab NOTIFY changed)
    // Where the overview's profile and friends panels were scrolled to: kept
    // across tab changes, back to the top for another user.
    Q_PROPERTY(double desktopProfileScroll READ desktopProfileScroll WRITE setDesktopProfileScroll NOTIFY
                   desktopScrollsChanged)
    Q_PROPERTY(double desktopFriendsScroll READ desktopFriendsScroll WRITE setDesktopFriendsScroll NOTIFY
                   desktopScrollsChanged)
    Q_PROPERTY(QString listStatisticsError READ listStatisticsError NOTIFY changed)
    // The list statistics map (none until loaded) and whether they load.
    Q_PROPERTY(QVariant listAnalytics READ qmlListAnalytics NOTIFY changed)
    Q_PROPERTY(bool listAnalyticsLoading READ listAnalyticsLoading NOTIFY changed)
    Q_PROPERTY(QVariant favoritesPlaceholder READ favoritesPlaceholder NOTIFY changed)
    Q_PROPERTY(QVariantList favoriteAnime READ favoriteAnime NOTIFY changed)
    Q_PROPERTY(QVariantList favoriteCharacters READ favoriteCharacters NOTIFY changed)
    Q_PROPERTY(QString favoritesTab READ favoritesTabText NOTIFY changed)
    Q_PROPERTY(bool favoritesBusy READ favoritesBusy NOTIFY changed)
    Q_PROPERTY(bool favoritesFull READ favoritesFull NOTIFY changed)
    Q_PROPERTY(QVariantMap favoritesLimits READ favoritesLimits NOTIFY changed)

public:
    static constexpr std::chrono::seconds kRefreshInterval{45};
    static constexpr int kMutualFriendsPage = 6;

    explicit PublicProfileState(QObject* parent = nullptr);
    ~PublicProfileState() override;

    void setHooks(PublicProfileHooks hooks) { hooks_ = std::move(hooks); }
    QUrl gameActivityPanelView() const { return hooks_.gameActivityPanelView; }

    qint64 userId() const { return userId_; }
    void setUserId(qint64 userId);
    double userIdNumber() const { return double(userId_); }
    void setUserIdNumber(double userId) { setUserId(qint64(userId)); }
    bool fromConversations() const { return fromConversations_; }
    void setFromConversations(bool fromConversations);
    // Both at once: re-targets only when one of them changes.
    void openProfile(qint64 userId, bool fromConversations);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view) { view_ = view; }
    bool covered() const { return covered_; }
    void setCovered(bool covered);

    // The creation steps: reset, the decoration catalogue, the timer, the load.
    Q_INVOKABLE void start();
    void resetForProfile();
    bool isCurrentLoad(quint64 generation, qint64 userId) const;
    QString profileCacheKey() const;

    Task<UserProfile> fetchProfile(qint64 userId, QString context);
    Task<void> reloadProfile();
    Task<void> loadProfileSections(UserProfile profile, bool includeLists, quint64 generation);
    Task<void> loadComments(bool reset, std::optional<quint64> generation = std::nullopt);
    Task<void> loadFriendState(qint64 userId, quint64 generation);
    Task<void> reloadFriendState();
    Task<void> recordProfileView(qint64 userId);
    // The favourites collection; without that method on the server, the
    // pinned titles (fetched with force) with their missing posters filled.
    Task<void> loadFavorites(qint64 userId, quint64 generation);
    Task<void> resolveTitleName(qint64 postId);
    Task<void> loadAchievements(qint64 userId, quint64 generation);
    Task<void> loadStats(qint64 userId, quint64 generation);
    Task<void> loadListAnalytics(qint64 userId, quint64 generation);
    Task<bool> readHeaderSoundPreference(qint64 userId);
    Task<void> saveHeaderSoundPreference(bool enabled, qint64 userId);
    void startRefreshTimer();
    void refreshTick();
    Task<void> refreshProfileSilently(qint64 userId);

    // Header sound.
    bool headerMuted() const;
    Q_INVOKABLE void toggleHeaderSound() { launch([this] { return toggleHeaderSoundFlow(); }); }
    Task<void> toggleHeaderSoundFlow();

    // The viewer's actions.
    Task<void> compareLists();
    Task<void> showLoginHistory(QString name, qint64 userId);
    void writeToUser();
    Task<void> openFriendActions();
    Task<void> runFriendAction(std::function<Task<FriendshipState>()> action);
    Task<void> openMutualFriends();
    Task<void> openFriendsList();
    Task<void> openUserPosts();

    quint64 loadGeneration() const { return generation_; }
    const std::optional<UserProfile>& profile() const { return profile_; }
    bool profileLoading() const { return profileLoading_; }
    bool hasProfile() const { return profile_.has_value(); }
    std::optional<bool> headerSoundOverride() const { return headerSoundOverride_; }
    bool headerSoundBusy() const { return headerSoundBusy_; }
    bool viewRecorded() const { return viewRecorded_; }
    const QList<Json>& comments() const { return comments_; }
    bool commentsLoading() const { return commentsLoading_; }
    bool commentsHasMore() const { return commentsHasMore_; }
    bool commentsFailed() const { return commentsFailed_; }
    bool commentsTopUpDone() const { return commentsTopUpDone_; }
    const QSet<int>& expandedComments() const { return expandedComments_; }
    const std::optional<UserAchievements>& achievementsValue() const { return achievements_; }
    bool achievementsLoading() const { return achievementsLoading_; }
    const std::optional<ProfileStats>& statsValue() const { return stats_; }
    bool statsLoading() const { return statsLoading_; }
    QVariant qmlAchievements() const;
    QVariant qmlStats() const;
    const QString& desktopTab() const { return desktopTab_; }
    void setDesktopTab(const QString& tab);
    double desktopProfileScroll() const { return desktopProfileScroll_; }
    double desktopFriendsScroll() const { return desktopFriendsScroll_; }
    void setDesktopProfileScroll(double offset);
    void setDesktopFriendsScroll(double offset);
    int commentsOffset() const { return commentsOffset_; }
    const QHash<qint64, QString>& titleNames() const { return titleNames_; }
    bool friendStateLoading() const { return friendStateLoading_; }
    bool friendActionBusy() const { return friendActionBusy_; }
    const std::optional<FriendshipState>& friendState() const { return friendState_; }
    const std::optional<PagedResult<FriendEntry>>& mutualFriends() const { return mutualFriends_; }
    const std::optional<ProfileFavorites>& favorites() const { return favorites_; }
    bool favoritesUnavailable() const { return favoritesUnavailable_; }
    const QList<PinnedFavoriteEntry>& pinnedFavorites() const { return pinnedFavorites_; }
    bool pinnedLoading() const { return pinnedLoading_; }
    bool compatibilityBusy() const { return compatibilityBusy_; }
    bool compatibilityLoading() const { return compatibilityLoading_; }
    const std::optional<ListCompatibility>& compatibility() const { return compatibility_; }
    int buildGeneration() const { return buildGeneration_; }
    bool isRefreshTimerActive() const { return refreshTimer_.isActive(); }

    // The page's side (public_profile_state_page.cpp).
    QVariant profileValue() const;
    bool isOwner() const { return ownsShownProfile(); }
    bool isSignedIn() const;
    // The access check, made at every build.
    bool hiddenFromViewer() const;
    QVariant friendStatus() const;
    bool isFriend() const { return friendState_ && friendState_->isFriend; }
    QVariantList mutualFriendsList() const;
    int mutualTotal() const;
    QVariantList commentsList() const;
    const QString& listStatisticsError() const { return listStatisticsError_; }
    const std::optional<ListStatistics>& listAnalyticsValue() const { return listAnalytics_; }
    bool listAnalyticsLoading() const { return listAnalyticsLoading_; }
    QVariant qmlListAnalytics() const;
    void setListStatisticsError(const QString& text);
    QVariant favoritesPlaceholder() const;
    QList<FavoriteAnimeEntry> favoriteAnimeEntries() const;
    QList<FavoriteCharacterEntry> favoriteCharacterEntries() const;
    QVariantList favoriteAnime() const;
    QVariantList favoriteCharacters() const;
    ProfileFavoritesActiveTab favoritesTab() const { return favorites_ ? favoritesTab_ : ProfileFavoritesActiveTab::Anime; }
    QString favoritesTabText() const { return profileFavoritesActiveTabText(favoritesTab()); }
    bool favoritesTabBusy() const { return favoritesTabBusy_; }
    bool favoritesBusy() const { return pinnedLoading_ || favoritesTabBusy_; }
    bool favoritesFull() const { return favorites_.has_value() && !favoritesUnavailable_; }
    ProfileFavoritesLimits favoritesLimitsValue() const;
    QVariantMap favoritesLimits() const;

    Q_INVOKABLE QString backgroundPath(bool dark) const;
    Q_INVOKABLE QString headerPath() const;
    Q_INVOKABLE QString avatarAddress() const;
    Q_INVOKABLE QString avatarDecorationPath() const;
    Q_INVOKABLE QString framePath() const;
    Q_INVOKABLE bool hasBackdrop() const;
    Q_INVOKABLE bool backdropShows(const QString& path) const;
    Q_INVOKABLE bool cardsUnderBackdrop() const;
    Q_INVOKABLE bool onlineNow() const;
    Q_INVOKABLE QString hiddenReason() const;
    Q_INVOKABLE bool aboutShown() const;
    Q_INVOKABLE bool friendsCardShown() const;
    Q_INVOKABLE QString chronicleEmail() const;
    Q_INVOKABLE QVariant lastActivity() const;
    Q_INVOKABLE QString commentTitleText(int index) const;
    Q_INVOKABLE void openFriendshipActions() { launch([this] { return openFriendActions(); }); }
    Q_INVOKABLE void openConversation() { writeToUser(); }
    Q_INVOKABLE void openLoginHistory();
    Q_INVOKABLE void openFriendsPage() { launch([this] { return openFriendsList(); }); }
    Q_INVOKABLE void openMutualFriendsPage() { launch([this] { return openMutualFriends(); }); }
    Q_INVOKABLE void openUserPostsPage() { launch([this] { return openUserPosts(); }); }
    Q_INVOKABLE void inviteToGroupChat();
    Q_INVOKABLE void openFriendProfile(qint64 userId);
    Q_INVOKABLE void compareListsAction() { launch([this] { return compareLists(); }); }
    Q_INVOKABLE void loadMoreComments();
    // The first page again, after it failed.
    Q_INVOKABLE void retryComments();
    // A card of the comment at `index` was built: its title is looked up
    // unless known or in flight; a failed one is asked again.
    Q_INVOKABLE void commentCardBuilt(int index);
    Q_INVOKABLE void toggleCommentExpanded(int index);
    // The pager was built: one top-up page per load while the first page
    // holds fewer than kPagerTopUpBelow comments.
    Q_INVOKABLE void commentsPagerBuilt();
    static constexpr int kPagerTopUpBelow = 4;
    Q_INVOKABLE void openAchievementsTop();
    Q_INVOKABLE void openRanks();
    Q_INVOKABLE void openComment(int index);
    Q_INVOKABLE void openFavoritesCollection() { launch([this] { return openFavoritesCollectionFlow(); }); }
    Q_INVOKABLE void switchFavoritesTab(const QString& tab);
    Q_INVOKABLE void openFavoriteAnime(qint64 postId);
    // Loads the title and, while this screen lives, opens its page; a
    // failure or a missing title ends it silently.
    Task<void> openCommentedTitle(qint64 postId);

    // The favourites actions.
    Task<void> openFavoritesCollectionFlow();
    Task<ProfileFavoritesActiveTab> selectFavoritesTab(ProfileFavoritesActiveTab tab);
    Task<std::optional<QList<FavoriteAnimeEntry>>> removeFavoriteAnime(FavoriteAnimeEntry entry);
    Task<std::optional<QList<FavoriteCharacterEntry>>> removeFavoriteCharacter(FavoriteCharacterEntry entry);

signals:
    void changed();
    void targetChanged();
    void desktopScrollsChanged();
    // Another user: every desktop scroll view goes back to its top.
    void desktopScrollsReset();

private:
    void rebuild();
    void showNotice(const QString& text);
    // After a removal: the re-read collection applied, or (the server took
    // the removal but the re-read failed) a notice and a reload. False when
    // nothing was applied.
    bool applyFavoriteRemoval(qint64 me, bool confirmed, std::exception_ptr failure,
                              const std::optional<ProfileFavorites>& reread, const QString& reloadingText,
                              const QString& doneText);
    bool ownsShownProfile() const;
    std::function<bool()> currentCheck(quint64 generation, qint64 userId) const;
    QString profileContext() const;
    void retarget();

    PublicProfileHooks hooks_;
    qint64 userId_ = 0;
    bool fromConversations_ = false;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool covered_ = false;
    quint64 generation_ = 0;
    std::optional<UserProfile> profile_;
    // The first frame shows the profile loading, not an empty page.
    bool profileLoading_ = true;
    std::optional<bool> headerSoundOverride_;
    bool headerSoundBusy_ = false;
    bool viewRecorded_ = false;
    QList<Json> comments_;
    bool commentsLoading_ = false;
    bool commentsHasMore_ = true;
    int commentsOffset_ = 0;
    std::optional<int> commentsForm_;
    bool commentsFailed_ = false;
    bool commentsTopUpDone_ = false;
    QSet<int> expandedComments_;
    std::optional<UserAchievements> achievements_;
    bool achievementsLoading_ = false;
    std::optional<ProfileStats> stats_;
    bool statsLoading_ = false;
    QString desktopTab_ = QStringLiteral("activity");
    double desktopProfileScroll_ = 0;
    double desktopFriendsScroll_ = 0;
    QHash<qint64, QString> titleNames_;
    QSet<qint64> titleLookups_;
    bool friendStateLoading_ = false;
    bool friendActionBusy_ = false;
    std::optional<FriendshipState> friendState_;
    std::optional<PagedResult<FriendEntry>> mutualFriends_;
    std::optional<ProfileFavorites> favorites_;
    bool favoritesUnavailable_ = false;
    QList<PinnedFavoriteEntry> pinnedFavorites_;
    bool pinnedLoading_ = false;
    ProfileFavoritesActiveTab favoritesTab_ = ProfileFavoritesActiveTab::Anime;
    bool favoritesTabBusy_ = false;
    QString listStatisticsError_;
    std::optional<ListStatistics> listAnalytics_;
    bool listAnalyticsLoading_ = false;
    bool compatibilityBusy_ = false;
    bool compatibilityLoading_ = false;
    std::optional<ListCompatibility> compatibility_;
    int buildGeneration_ = 0;
    PeriodicTimer refreshTimer_;
};

}  // namespace quorvinel
