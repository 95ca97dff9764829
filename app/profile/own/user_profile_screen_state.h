#pragma once

// The signed-in user's own profile: which user it shows, the one refresh
// at a time over the account and its sections, the desktop rail's stored
// choice, and the start and teardown around the screen's life. Sections of
// later subsystems plug in through UserProfileScreenHooks.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/profile/login_history.h"
#include "core/profile/pinned_favorite_entry.h"
#include "core/profile/profile_favorites.h"
#include "core/titles/anime_details.h"
#include "core/users/list_statistics.h"
#include "core/users/profile_stats.h"
#include "core/users/user_achievements.h"
#include "core/users/user_account.h"
#include "profile/own/profile_screen_actions.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class ProfileVisibilityFlow;
class UserProfileScreenState;

// A failed load's or action's text for a notice, without its first "Exception: ".
QString profileFailureText(const std::exception_ptr& error);

// What the decoration picker chose.
struct ProfileDecorSelection {
    QString kind;  // "header", "frame", "avatar" or "background"
    std::optional<QString> key;
    bool remove = false;
};

// What the profile screen asks of subsystems above it. Unset members do
// nothing (a load completes at once).
struct UserProfileScreenHooks {
    // The four section loads of a refresh (achievements, profile statistics,
    // favourites, list statistics); each applies its results only while
    // `stillCurrent()` holds. Unset, the screen runs its own loads, unless
    // the hooks were given with setHooks.
    using SectionLoad = std::function<Task<void>(qint64 userId, bool silent, std::function<bool()> stillCurrent)>;
    SectionLoad loadAchievements, loadStats, loadFavorites, loadListStatistics;
    // Shows the sections' cached values for a user before any load.
    std::function<void(qint64 userId)> fillSectionsFromCache;
    std::function<void(qint64 userId)> invalidateGameSummary;
    // The game-activity panel's view, given "userId" and "isOwnProfile";
    // the panel stays out while it is empty.
    QUrl gameActivityPanelView;
    // Runs `work` once the window has drawn its next frame (the shown
    // window's next frame when unset; posted when no window shows).
    std::function<void(QObject* owner, std::function<void()> work)> afterNextFrame;
    // The decoration catalogue's refresh (ProfileDecorCatalog when unset).
    std::function<Task<void>()> refreshDecorCatalog;
    // Reloads the signed-in account; true when it changed
    // (CurrentProfileRefresher when unset).
    std::function<Task<bool>(std::chrono::milliseconds minInterval, bool force)> reloadAccount;
    // The new post editor: the published post's id, none when left without publishing.
    std::function<Task<std::optional<qint64>>(QQuickItem* view)> openPostEditor;
    // The owner's posts feed, with `firstPostId` first when given.
    std::function<void(QQuickItem* view, qint64 userId, QString title, std::optional<qint64> firstPostId)> openPostsFeed;
    // The achievements top, focused on a user.
    std::function<void(QQuickItem* view, qint64 userId)> openAchievementsTop;
    // The ranks screen on its month tab.
    std::function<void(QQuickItem* view, qint64 userId)> openRanks;
    std::function<void(bool wanted)> requestBackdropSound;
    // Sign-out of the owner (the session's logout when unset).
    std::function<Task<void>()> logout;
    // The background picture of a background key for the theme brightness
    // (resolveProfileBackgroundPath when unset).
    std::function<QString(QString key, bool dark)> resolveBackgroundPath;
    // The image picker: the chosen file's path, none when cancelled (a file
    // dialog over the view when unset).
    std::function<Task<std::optional<QString>>(QQuickItem* view)> pickImage;
    // The login change dialog: the typed login, trimmed, or none.
    std::function<Task<std::optional<QString>>(QQuickItem* view, QString initial, bool administrator)> askNewLogin;
    // Shows the login history sheet over the view.
    std::function<void(QQuickItem* view, QString shownName, QList<LoginHistoryEntry> entries)> showLoginHistorySheet;
    // The visibility sheet: the chosen value, none when dismissed.
    std::function<Task<std::optional<QString>>(QQuickItem* view, QString current)> askProfileVisibility;
    // The decoration picker on its frame category (nothing chosen when unset).
    std::function<Task<std::optional<ProfileDecorSelection>>(QQuickItem* view)> openDecorPicker;
    // The profile settings screen; completes when it closes.
    std::function<Task<void>(QQuickItem* view)> openProfileSettings;
    // A 4-second notice over the view (showTextToast when unset).
    std::function<void(QString text)> showNotice;
    // Opens a title page (for a favourite).
    std::function<void(QQuickItem* view, AnimeDetails title)> openTitle;
    // The favourites collection dialog; completes when it closes.
    std::function<Task<void>(QQuickItem* view, UserProfileScreenState* state, bool removable)> openFavoritesCollection;
    // The title record of a post (fetchAnimeById when unset).
    std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> fetchTitle;
};

// One favourites load at a time, and whether the section shows it loading.
struct FavoritesLoadGuard {
    bool busy = false;
    std::optional<qint64> userId;
    bool loadingShown = false;

    bool begin(bool hasContent, qint64 userId);
    // Whether loading was shown; false when not busy or for another user.
    bool end(qint64 userId);
};

// The account a login change reply's "user" map gives, with the signed-in
// values filling what the reply leaves empty.
UserAccount mergeLoginChangeAccount(const Json& user, const std::optional<UserAccount>& signedIn);

// Later subsystems fill in their members at start-up.
UserProfileScreenHooks& userProfileScreenHooks();

class UserProfileScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(quorvinel::ProfileScreenActions* actions READ actions CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool soundChanging READ soundChanging NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool railExpanded READ railExpanded WRITE setRailExpanded NOTIFY railExpandedChanged)
    Q_PROPERTY(QVariant reachable READ qmlReachable NOTIFY changed)
    Q_PROPERTY(QVariant shownUserId READ qmlShownUserId NOTIFY changed)
    Q_PROPERTY(int gamePanelGeneration READ gamePanelGeneration NOTIFY changed)
    Q_PROPERTY(QUrl gameActivityPanelView READ gameActivityPanelView CONSTANT)
    Q_PROPERTY(bool achievementsLoading READ achievementsLoading NOTIFY changed)
    Q_PROPERTY(bool statsLoading READ statsLoading NOTIFY changed)
    Q_PROPERTY(bool listStatisticsLoading READ listStatisticsLoading NOTIFY changed)
    Q_PROPERTY(QString listStatisticsError READ listStatisticsError NOTIFY changed)
    Q_PROPERTY(QVariantMap stats READ stats NOTIFY changed)
    // The shown records (maps for the views), undefined until loaded.
    Q_PROPERTY(QVariant listStatistics READ qmlListStatistics NOTIFY changed)
    Q_PROPERTY(QVariant achievements READ qmlAchievements NOTIFY changed)
    // Favourites as the section shows them.
    Q_PROPERTY(QVariantList favoriteTitles READ qmlFavoriteTitles NOTIFY changed)
    Q_PROPERTY(QVariantList favoriteCharacters READ qmlFavoriteCharacters NOTIFY changed)
    Q_PROPERTY(QString favoritesTab READ qmlFavoritesTab NOTIFY changed)
    // {animeLimit, characterLimit, animeTotal, characterTotal}
    Q_PROPERTY(QVariantMap favoritesLimits READ qmlFavoritesLimits NOTIFY changed)
    Q_PROPERTY(bool favoritesBusy READ favoritesBusy NOTIFY changed)
    Q_PROPERTY(bool favoritesFull READ favoritesFull NOTIFY changed)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY changed)
    Q_PROPERTY(bool favoritesUnavailable READ favoritesUnavailable NOTIFY changed)
    Q_PROPERTY(bool favoritesTabSaving READ favoritesTabSaving NOTIFY changed)
    // The signed-in account (a UserAccount), or undefined for a guest.
    Q_PROPERTY(QVariant account READ account NOTIFY accountChanged)
    // Raised on every rebuild the screen asks for.
    Q_PROPERTY(int buildGeneration READ buildGeneration NOTIFY changed)
    // The root screen's profile refresh counter: a new value refreshes.
    Q_PROPERTY(int rootRefreshCounter READ rootRefreshCounter WRITE setRootRefreshCounter NOTIFY
                   rootRefreshCounterChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // A moving background plays only while the screen is shown and the
    // window is neither hidden nor minimised (no clip runs in the tray).
    Q_PROPERTY(bool backgroundPlaying READ backgroundPlaying NOTIFY changed)
    Q_PROPERTY(bool decorEntryOffered READ isDecorEntryOffered NOTIFY accountChanged)

public:
    static constexpr std::chrono::seconds kSilentRefreshSkip{300};
    static constexpr std::chrono::seconds kAccountReloadInterval{120};
    static inline const QString kRailKey = QStringLiteral("profile_desktop_right_rail_expanded_v1");

    explicit UserProfileScreenState(QObject* parent = nullptr);
    ~UserProfileScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Tests give their own hooks before start().
    void setHooks(UserProfileScreenHooks hooks, bool ownSectionLoads = false) {
        hooks_ = std::move(hooks);
        ownSectionLoads_ = ownSectionLoads;
    }

    // The start steps, in order; runs once.
    void start();
    // The symmetric teardown; runs once (the destructor calls it).
    void stop();
    Task<void> afterFirstFrame();
    Task<void> loadRightRailExpanded();
    void onReachabilityChanged();

    Task<void> refresh(bool silent = false, bool reportFailure = true);
    Q_INVOKABLE void requestRefresh() { launch([this] { return refresh(false); }); }
    void fillFromCache(qint64 userId);
    // The signed-in account differs from the one shown: reset and refill,
    // then a silent refresh after the frame.
    void followAccount();

    // Signs out under the busy flag.
    Q_INVOKABLE void logout();
    Q_INVOKABLE void openOwnPosts();
    Q_INVOKABLE void openNewPost();
    Q_INVOKABLE void openRanks();
    Q_INVOKABLE void editAboutText();
    Q_INVOKABLE void editSignature();
    Q_INVOKABLE void editCity();
    // The account's own background for the theme ("" for none).
    Q_INVOKABLE QString backgroundPath(bool dark) const;
    // An app backdrop above the view already shows `path`.
    Q_INVOKABLE bool backdropShows(const QString& path) const;
    Q_INVOKABLE bool hasBackdrop() const;
    // Asks for the backdrop's sound when it shows this screen's video
    // background and the screen is visible; else lets it go.
    Q_INVOKABLE void updateBackdropSound(const QString& path, bool visible);
    // The screen is the visible tab: it joins ProfileScreenPresence.
    Q_INVOKABLE void setShown(bool shown);

    // Header media and sound.
    Q_INVOKABLE QString headerMediaPath() const;
    Q_INVOKABLE bool isHeaderVideo() const;
    Q_INVOKABLE void toggleHeaderSound() { launch([this] { return toggleHeaderSoundFlow(); }); }
    Task<void> toggleHeaderSoundFlow();
    // Joins or leaves the backdrop's sound owners after the frame; several
    // requests in one frame give one update with the last value.
    void requestBackdropSound(bool wanted);
    // The avatar address with the cache-bust counter.
    Q_INVOKABLE QString avatarAddress() const;
    // The account's avatar decoration and frame pictures ("" for none).
    Q_INVOKABLE QString avatarDecorationPath() const;
    Q_INVOKABLE QString framePath() const;

    // Account actions.
    Q_INVOKABLE void showLoginHistory(const QString& name, qint64 userId) {
        launch([this, name, userId] { return showLoginHistoryFlow(name, userId); });
    }
    Task<void> showLoginHistoryFlow(QString name, qint64 userId);
    Q_INVOKABLE void changeLogin() { launch([this] { return changeLoginFlow(); }); }
    Task<void> changeLoginFlow();
    Task<void> submitLoginChange(UserAccount account, QString login);
    Q_INVOKABLE void changeAvatar() { launch([this] { return changeAvatarFlow(); }); }
    Task<void> changeAvatarFlow();
    Q_INVOKABLE void chooseProfileVisibility() { launch([this] { return chooseProfileVisibilityFlow(); }); }
    Task<void> chooseProfileVisibilityFlow();
    Q_INVOKABLE void openProfileSettings() { launch([this] { return openProfileSettingsFlow(); }); }
    Task<void> openProfileSettingsFlow();
    Q_INVOKABLE void openDecorPicker() { launch([this] { return openDecorPickerFlow(); }); }
    Task<void> openDecorPickerFlow();
    Task<void> applyDecorSelection(ProfileDecorSelection selection, qint64 userId);
    bool isDecorEntryOffered() const;
    // A full refresh after a saved change: its failure is only logged, the
    // change stands.
    Task<void> refreshAfterWrite();

    ProfileScreenActions* actions() { return &actions_; }
    bool busy() const { return actions_.busy(); }
    bool soundChanging() const { return soundChanging_; }
    bool refreshing() const { return refreshing_; }
    bool railExpanded() const { return railExpanded_; }
    void setRailExpanded(bool expanded);
    std::optional<bool> reachable() const { return reachable_; }
    std::optional<qint64> shownUserId() const { return shownUserId_; }
    std::optional<QDateTime> lastRefreshAt() const { return lastRefreshAt_; }
    int gamePanelGeneration() const { return gamePanelGeneration_; }
    QUrl gameActivityPanelView() const { return hooks_.gameActivityPanelView; }
    bool achievementsLoading() const { return achievementsLoading_; }
    bool statsLoading() const { return statsLoading_; }
    bool listStatisticsLoading() const { return listStatisticsLoading_; }
    QString listStatisticsError() const { return listStatisticsError_.value_or(QString()); }
    QVariantMap stats() const { return stats_; }
    void setStats(QVariantMap stats);
    const QList<PinnedFavoriteEntry>& pinned() const { return pinned_; }
    int pinnedCount() const { return int(pinned_.size()); }
    bool favoritesUnavailable() const { return favoritesUnavailable_; }
    bool favoritesTabSaving() const { return favoritesTabSaving_; }
    QVariant account() const;
    int buildGeneration() const { return buildGeneration_; }
    int rootRefreshCounter() const { return rootRefreshCounter_; }
    void setRootRefreshCounter(int counter);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool started() const { return started_; }
    bool backgroundPlaying() const { return shown_ && appResumed_; }

    // Still mounted and `userId` is the signed-in account's id.
    bool isShowingUser(qint64 userId) const;

    // Section loads (user_profile_sections.cpp).
    Task<void> loadListStatistics();
    Task<void> loadProfileStats(bool silent);
    Task<void> loadAchievements();
    const std::optional<ListStatistics>& listStatisticsValue() const { return listStatistics_; }
    const std::optional<ProfileStats>& profileStats() const { return profileStats_; }
    const std::optional<UserAchievements>& achievementsValue() const { return achievements_; }
    Q_INVOKABLE void openAchievementsTop();

    // Favourites (user_profile_favorites.cpp).
    Task<void> loadFavorites();
    Task<QList<PinnedFavoriteEntry>> completePinnedPosters(QList<PinnedFavoriteEntry> entries);
    Task<ProfileFavoritesActiveTab> switchFavoritesTab(ProfileFavoritesActiveTab tab);
    Task<void> openFavoriteAnime(FavoriteAnimeEntry entry);
    Task<void> openFavoriteCharacter(FavoriteCharacterEntry entry);
    Task<std::optional<QList<FavoriteAnimeEntry>>> removeFavoriteAnime(FavoriteAnimeEntry entry);
    Task<std::optional<QList<FavoriteCharacterEntry>>> removeFavoriteCharacter(FavoriteCharacterEntry entry);
    Q_INVOKABLE void chooseFavoritesTab(const QString& tab);
    Q_INVOKABLE void openFavoriteTitleAt(int index);
    Q_INVOKABLE void openFavoriteCharacterAt(int index);
    Q_INVOKABLE void openFavoritesCollection();
    const std::optional<ProfileFavorites>& favorites() const { return favorites_; }
    ProfileFavoritesActiveTab favoritesTabValue() const { return favorites_ ? favoritesTab_ : ProfileFavoritesActiveTab::Anime; }
    QList<FavoriteAnimeEntry> favoriteTitleEntries() const;
    QList<FavoriteCharacterEntry> favoriteCharacterEntries() const;
    ProfileFavoritesLimits favoritesLimits() const;
    bool favoritesBusy() const { return loadGuard_.loadingShown || favoritesTabSaving_; }
    bool favoritesFull() const { return favorites_.has_value() && !favoritesUnavailable_; }

signals:
    void changed();
    void busyChanged();
    void refreshingChanged();
    void railExpandedChanged();
    void accountChanged();
    void rootRefreshCounterChanged();
    void viewChanged();

private:
    QVariant qmlReachable() const { return reachable_ ? QVariant(*reachable_) : QVariant(); }
    QVariant qmlShownUserId() const { return shownUserId_ ? QVariant(*shownUserId_) : QVariant(); }
    void rebuild();
    void notify(const QString& text);
    void fillSectionsFromCache(qint64 userId);
    void resetSections();
    QVariant qmlListStatistics() const;
    QVariant qmlAchievements() const;
    QVariantList qmlFavoriteTitles() const;
    QVariantList qmlFavoriteCharacters() const;
    QString qmlFavoritesTab() const;
    QVariantMap qmlFavoritesLimits() const;
    void setRefreshing(bool refreshing, bool notify);
    void afterFrame(std::function<Task<void>()> step);
    Task<void> runSectionLoads(qint64 userId, bool silent);
    Task<void> openNewPostFlow();
    void editField(const QString& title, const QString& hint, int maxLength, int maxLines,
                   int which);

    UserProfileScreenHooks hooks_;
    ProfileScreenActions actions_;
    bool started_ = false;
    bool stopped_ = false;
    bool soundChanging_ = false;
    bool refreshing_ = false;
    bool railExpanded_ = true;
    bool railTouched_ = false;
    std::optional<bool> reachable_;
    std::optional<qint64> shownUserId_;
    std::optional<QDateTime> lastRefreshAt_;
    int gamePanelGeneration_ = 0;
    bool backdropSoundWanted_ = false;
    bool backdropSoundPending_ = false;
    bool achievementsLoading_ = false;
    bool statsLoading_ = false;
    bool listStatisticsLoading_ = false;
    std::optional<QString> listStatisticsError_;
    QVariantMap stats_;
    QList<PinnedFavoriteEntry> pinned_;
    bool ownSectionLoads_ = true;
    std::optional<ListStatistics> listStatistics_;
    std::optional<ProfileStats> profileStats_;
    std::optional<UserAchievements> achievements_;
    std::optional<ProfileFavorites> favorites_;
    ProfileFavoritesActiveTab favoritesTab_ = ProfileFavoritesActiveTab::Anime;
    FavoritesLoadGuard loadGuard_;
    bool favoritesUnavailable_ = false;
    bool favoritesTabSaving_ = false;
    int buildGeneration_ = 0;
    int rootRefreshCounter_ = 0;
    bool rootCounterSet_ = false;
    QPointer<QQuickItem> view_;
    bool shown_ = false;
    bool appResumed_ = true;
    QString soundPath_;
    std::unique_ptr<ProfileVisibilityFlow> visibilityFlow_;
    QMetaObject::Connection reachabilityConnection_;
    QMetaObject::Connection lifecycleConnection_;
    QMetaObject::Connection sessionConnection_;
};

}  // namespace quorvinel
