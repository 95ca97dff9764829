#pragma once

// The state of the phone, tablet and desktop title page: what starts when
// the page opens (in order), the 60 s tick, the page's view of the server
// connection, the tabs and top-bar actions it shows, the record refresh, the
// list status and the reload chain of the desktop top bar's refresh. The
// view (AnimeDetailsPage.qml) sets the route's fields, then calls start().
// Opened from the offline library the page sends nothing, runs no timer and
// does not watch the connection.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/profile/profile_favorites.h"
#include "core/titles/anime_details.h"
#include "shell/title/anime_tournaments_carousel.h"
#include "shell/title/favorite_characters_state.h"
#include "shell/title/title_page_hooks.h"
#include "shell/title/title_page_rules.h"
#include "shell/title/title_rating_state.h"
#include "shell/title/title_taxonomy.h"
#include "shell/title/tv_title_page_rules.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

// What the TV page hands to the TV player.
struct TvPlayerOpening {
    AnimeDetails title;
    std::optional<int> episodeIndex;
    std::optional<qint64> startPositionSeconds;
    bool playDownloaded = false;
};

// One favourite change as the page sends it.
struct FavoriteCharacterToggleRequest {
    QString characterId;
    QString characterImage;
    qint64 characterIndex = -1;
    QString characterKey;
    QString characterName;
    bool desiredFavorite = false;
    qint64 postId = 0;
    qint64 userId = 0;
};

// What the page asks of other services; tests replace single members.
struct AnimeDetailsPageServices {
    std::function<void()> retainConnectivity;
    std::function<void()> releaseConnectivity;
    std::function<Task<bool>()> checkConnectivity;
    std::function<std::optional<bool>()> lastProbeResult;
    std::function<Task<QHash<qint64, QString>>()> loadCategoryNames;
    std::function<void(qint64 postId)> recordView;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
    std::function<Task<int>(qint64 postId, qint64 userId)> fetchListStatus;
    std::function<Task<void>(int listType, qint64 postId, qint64 userId)> setListStatus;
    // The rating and the release subscription; each answers the reply's result map.
    std::function<Task<Json>(qint64 postId, qint64 userId)> fetchRatingState;
    std::function<Task<Json>(QString area, qint64 postId, int score, qint64 userId)> rateArea;
    std::function<Task<Json>(qint64 postId, qint64 userId)> checkReleaseSubscription;
    std::function<Task<Json>(bool enabled, qint64 postId, qint64 userId)> setReleaseSubscription;
    std::function<Task<void>(QString episodeLabel, qint64 postId, qint64 userId)> sendTestReleasePush;
    // The title's tournament cards and character honours.
    std::function<Task<TitleTournamentCards>(qint64 id)> loadTournamentCards;
    // The user's favourite characters of a title, and one change of them.
    std::function<Task<FavoriteCharactersState>(qint64 postId, qint64 userId)> fetchFavoriteCharacters;
    std::function<Task<FavoriteCharacterToggleResult>(FavoriteCharacterToggleRequest request)> toggleFavoriteCharacter;
    std::function<void()> onAccountChanged;
    std::function<Task<void>(QString text)> writeClipboard;
    std::function<void(QQuickItem* owner, QString text)> showToast;
    // The category list screen a chip or pill of the information tab opens.
    std::function<void(QQuickItem* owner, qint64 categoryId, QString name)> openCategory;
    // A modal spinner over the owner's window; the answer closes that one dialog.
    std::function<std::function<void()>(QQuickItem* owner)> showProgress;
    // The phone, tablet and desktop page of a title, pushed over the owner's page.
    std::function<void(QQuickItem* owner, AnimeDetails title)> openTitlePage;
    // A curated top list over `owner`; none until the top list screen registers.
    std::function<void(QQuickItem* owner, AnimeTopPosition top)> openTopList;
    // The TV page's screens; each completes when its screen has closed.
    std::function<Task<void>(QQuickItem* owner, TvPlayerOpening opening)> openTvPlayer;
    std::function<Task<void>(QQuickItem* owner, AnimeDetails title)> openTvVoiceScreen;
    std::function<Task<void>(QQuickItem* owner, TvTopPosition top)> openTvTopList;
    // The tournaments screen on a tournament, its round, the entry and post to focus.
    std::function<void(QQuickItem* owner, qint64 tournamentId, int round, qint64 entryId, qint64 postId)> openTournament;

    static AnimeDetailsPageServices& instance();
    // Back to the real services.
    static void resetForTesting();
};

class AnimeDetailsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The route's fields.
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY inputsChanged)
    Q_PROPERTY(int initialTab MEMBER initialTab_ NOTIFY inputsChanged)
    Q_PROPERTY(QVariant initialEpisodeIndex READ initialEpisodeIndexValue WRITE setInitialEpisodeIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant startPositionSeconds READ startPositionValue WRITE setStartPositionValue NOTIFY inputsChanged)
    Q_PROPERTY(bool startWatching MEMBER startWatching_ NOTIFY inputsChanged)
    Q_PROPERTY(bool playDownloaded MEMBER playDownloaded_ NOTIFY inputsChanged)
    Q_PROPERTY(bool fromTitleCache MEMBER fromTitleCache_ NOTIFY inputsChanged)
    Q_PROPERTY(bool offlineMode MEMBER offlineMode_ NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY inputsChanged)
    // The screen's text scale, from the view.
    Q_PROPERTY(double textScale MEMBER textScale_ NOTIFY changed)

    // What the view shows; every change is one "rebuild" (changed()).
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY changed)
    Q_PROPERTY(QVariant currentAnime READ currentAnimeValue NOTIFY recordChanged)
    Q_PROPERTY(QVariant watchTabAnime READ watchTabAnimeValue NOTIFY recordChanged)
    Q_PROPERTY(double titleId READ titleIdNumber NOTIFY recordChanged)
    // The watch tab's episodes as {title, link} maps.
    Q_PROPERTY(QVariantList watchTabEpisodes READ watchTabEpisodes NOTIFY recordChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY recordChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY recordChanged)
    Q_PROPERTY(QString description READ description NOTIFY recordChanged)
    Q_PROPERTY(int listStatus READ listStatus NOTIFY listStatusChanged)
    Q_PROPERTY(bool listStatusBusy READ listStatusBusy NOTIFY listStatusChanged)
    Q_PROPERTY(QString listStatusLabel READ listStatusLabel NOTIFY listStatusChanged)
    Q_PROPERTY(bool hydrating READ hydrating NOTIFY loadingChanged)
    Q_PROPERTY(bool refreshInFlight READ refreshInFlight NOTIFY loadingChanged)
    Q_PROPERTY(QString legacyDetailsKey READ legacyDetailsKey NOTIFY loadingChanged)
    Q_PROPERTY(QVariant reachability READ reachabilityValue NOTIFY loadingChanged)
    Q_PROPERTY(bool infoTabShown READ infoTabShown NOTIFY tabsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY tabsChanged)
    Q_PROPERTY(int tabCount READ tabCount NOTIFY tabsChanged)
    Q_PROPERTY(int episodesTabIndex READ episodesTabIndex NOTIFY tabsChanged)
    Q_PROPERTY(int roomsTabIndex READ roomsTabIndex NOTIFY tabsChanged)
    Q_PROPERTY(int statsTabIndex READ statsTabIndex NOTIFY tabsChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY tabsChanged)
    Q_PROPERTY(bool playAtOnce READ playAtOnce NOTIFY tabsChanged)
    Q_PROPERTY(QString episodesTabKey READ currentEpisodesTabKey NOTIFY tabsChanged)
    Q_PROPERTY(bool showActions READ showActions NOTIFY loadingChanged)
    Q_PROPERTY(QString commentsLabel READ commentsLabel NOTIFY commentsChanged)
    Q_PROPERTY(double commentCount READ commentCountNumber NOTIFY recordChanged)
    Q_PROPERTY(QUrl commentsSheetSource READ commentsSheetSource CONSTANT)
    Q_PROPERTY(QUrl watchRoomsTabSource READ watchRoomsTabSource CONSTANT)
    Q_PROPERTY(double viewCount READ viewCountNumber NOTIFY recordChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY ratingChanged)
    Q_PROPERTY(bool ratingLoading READ ratingLoading NOTIFY ratingChanged)
    Q_PROPERTY(bool ratingSubmitting READ ratingSubmitting NOTIFY ratingChanged)
    Q_PROPERTY(bool hasRatingState READ hasRatingState NOTIFY ratingChanged)
    // The sheet's: {totalText, votes, hasTopPositions, topPositions}, and the scales' rows.
    Q_PROPERTY(QVariantMap ratingSummary READ ratingSummary NOTIFY ratingChanged)
    Q_PROPERTY(QVariantList ratingRows READ ratingRowsValue NOTIFY ratingChanged)
    Q_PROPERTY(QString ratingPictureUrl READ ratingPictureUrl CONSTANT)
    Q_PROPERTY(bool showReleaseButton READ showReleaseButton NOTIFY releaseChanged)
    Q_PROPERTY(bool showAdminMenu READ showAdminMenu NOTIFY releaseChanged)
    Q_PROPERTY(bool releaseCheckInProgress READ releaseCheckInProgress NOTIFY releaseChanged)
    Q_PROPERTY(bool releaseBusy READ releaseBusy NOTIFY releaseChanged)
    Q_PROPERTY(bool releaseSubscribed READ releaseSubscribed NOTIFY releaseChanged)
    Q_PROPERTY(bool releaseCheckFailed READ releaseCheckFailed NOTIFY releaseChanged)
    Q_PROPERTY(QString releaseLabel READ releaseLabel NOTIFY releaseChanged)
    // The status sheet's rows {code, label, icon, destructive} and the watch
    // order's {number, richTitle, status, icon, current, tappable, hasLink}.
    Q_PROPERTY(QVariantList listStatusSheetRows READ listStatusSheetRowsValue NOTIFY listStatusChanged)
    Q_PROPERTY(QVariantList watchOrderRows READ watchOrderRowsValue NOTIFY recordChanged)
    // The information tab's: the title's chips (computed once per record or
    // category names), the next episode and what else it shows.
    Q_PROPERTY(QVariantMap taxonomy READ taxonomyValue NOTIFY recordChanged)
    Q_PROPERTY(QVariant nextEpisodeAt READ nextEpisodeAtValue NOTIFY recordChanged)
    Q_PROPERTY(QString nextEpisodeLabel READ nextEpisodeLabel NOTIFY recordChanged)
    Q_PROPERTY(bool hasFranchise READ hasFranchise NOTIFY recordChanged)
    Q_PROPERTY(int categoryNamesRevision READ categoryNamesRevision NOTIFY recordChanged)
    // The way to the inline comments: the focus request they read only grows.
    Q_PROPERTY(int commentRequestCount READ commentRequestCount NOTIFY commentsChanged)
    Q_PROPERTY(bool scrollingToComments READ scrollingToComments NOTIFY commentsChanged)
    Q_PROPERTY(QString commentsSheetTitle READ commentsSheetTitle NOTIFY commentsChanged)
    // The phone header's score: the multi-scale total once it has votes, else the site rating.
    Q_PROPERTY(QVariant headerRating READ headerRating NOTIFY ratingChanged)
    // The tournament cards' load for the roomy narrow layout: "pending", "cards" or "empty".
    Q_PROPERTY(QString tournamentCardsLoad READ tournamentCardsLoad NOTIFY tournamentChanged)
    // The tournaments panel's record (a shared record; the same one while unchanged), and whether it shows.
    Q_PROPERTY(QVariant tournamentCards READ tournamentCardsValue NOTIFY tournamentChanged)
    Q_PROPERTY(bool showTournamentSection READ showTournamentSection NOTIFY tournamentChanged)
    Q_PROPERTY(bool favoritesLoaded READ favoritesLoaded NOTIFY favoritesChanged)
    Q_PROPERTY(bool favoritesUnavailable READ favoritesUnavailable NOTIFY favoritesChanged)
    // The characters' favourite sets, by index in the title's list, and the
    // title's character honours.
    Q_PROPERTY(QVariantList favoriteCharacterIndexes READ favoriteCharacterIndexesValue NOTIFY favoritesChanged)
    Q_PROPERTY(QVariantList favoriteTogglesInFlight READ favoriteTogglesInFlightValue NOTIFY favoritesChanged)
    Q_PROPERTY(QVariantList levelLockedCharacterIndexes READ levelLockedCharacterIndexesValue NOTIFY favoritesChanged)
    Q_PROPERTY(QVariantList characterHonours READ characterHonoursValue NOTIFY favoritesChanged)

public:
    static constexpr std::chrono::seconds kRebuildInterval{60};

    explicit AnimeDetailsPageState(QObject* parent = nullptr);
    ~AnimeDetailsPageState() override;

    // The start steps, once; later calls do nothing.
    Q_INVOKABLE void start();
    // The desktop top bar's refresh, started detached.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void copyTitle();
    Q_INVOKABLE void showEpisodesTab();
    // Layout helpers for the view.
    Q_INVOKABLE double topBarHeight(bool phoneLandscape) const;
    Q_INVOKABLE double tabBarHeight(bool compact, bool phoneLandscape) const;
    // {wide, phoneLandscape, compact} of a layout size.
    Q_INVOKABLE QVariantMap titleLayout(double width, double height, bool phone, bool tablet, bool tv) const;

    void setAnime(const AnimeDetails& anime);
    void setInitialEpisodeIndex(std::optional<int> index) { initialEpisodeIndex_ = index; }
    void setStartPositionSeconds(std::optional<qint64> seconds) { startPositionSeconds_ = seconds; }
    void setStartWatching(bool on) { startWatching_ = on; }
    void setOfflineMode(bool on) { offlineMode_ = on; }
    void setInitialTab(int tab) { initialTab_ = tab; }

    Task<void> reloadAll();
    Task<void> refreshTitleRecord();
    Task<void> loadListStatus();
    Task<void> copyTitleNow();
    void recordViewOnce();
    // The chips' category, the franchise and the list status sheet.
    Q_INVOKABLE void openCategory(double categoryId, const QString& name);
    Q_INVOKABLE void openWatchOrderSheet();
    Q_INVOKABLE void openListStatusSheet();
    void onRebuildTick();
    Q_INVOKABLE void openCategoryList(double categoryId, const QString& name) { openCategory(categoryId, name); }

    // The header's review action: one scroll at a time to the inline comments,
    // then one more focus request. The view starts the scroll when the block
    // is built (commentsScrollStarted) and reports its end.
    Q_INVOKABLE void scrollToComments();
    Q_INVOKABLE void commentsScrollStarted() { commentsScrollRunning_ = true; }
    Q_INVOKABLE void commentsScrollFinished();
    // The top bar's comments button: the sheet only on a phone in landscape
    // while the page's route is the top one; otherwise nothing happens.
    Q_INVOKABLE bool openCommentsSheet(bool phoneLandscapeLayout, bool topRoute);
    int commentRequestCount() const { return commentRequestCount_; }
    bool scrollingToComments() const { return scrollingToComments_; }
    QString commentsSheetTitle() const;
    QVariant headerRating() const;
    QString tournamentCardsLoad() const;

    // The list status (sheet row picks, changes after the server's answer).
    Q_INVOKABLE void chooseListStatus(int code);
    Task<void> applyListStatus(int code);
    // The rating: loads, the sheet, scores, tops.
    Task<void> loadRatingState();
    Q_INVOKABLE void openRatingSheet();
    Task<void> openRatingSheetNow();
    Q_INVOKABLE void submitScore(const QString& area, int score);
    Task<void> rateArea(QString area, int score);
    Q_INVOKABLE void openTopPosition(const QVariantMap& entry);
    void openTopPositionEntry(const AnimeTopPosition& entry);
    // The release subscription and the administrators' test push.
    Task<void> loadReleaseSubscription();
    Q_INVOKABLE void onReleaseSubscriptionTap();
    Task<void> applyReleaseSubscription(bool enabled);
    Q_INVOKABLE void sendTestPush();
    Task<void> sendTestPushNow();
    // The watch order: a row picked after its sheet closed, opened 120 ms later.
    static constexpr std::chrono::milliseconds kChronologyOpenDelay{120};
    Q_INVOKABLE void chooseWatchOrderRow(int index);
    Task<void> openChronologyEntryAfterSheet(FranchiseEntry entry);
    Task<void> openChronologyEntry(FranchiseEntry entry);
    void onReachabilityChanged(AppReachabilityStatus status);
    // The favourite toggle of the character at `index`: whether it is a
    // favourite afterwards. A failure is logged and shown here, never thrown.
    Task<bool> toggleFavoriteCharacter(int index);
    Q_INVOKABLE void toggleFavoriteCharacterFromView(int index);
    // The one shared load of the favourites; `force` starts a new one.
    Task<void> loadFavorites(bool force = false);
    Q_INVOKABLE void loadFavoritesFromView() { launch([this] { return loadFavorites(); }); }
    void onAccountChanged();
    // The view's sign-in sheet has closed (after favouritesSignInRequested).
    Q_INVOKABLE void signInSheetClosed();
    // An honour's tournament, on round 0 with its entry in focus.
    Q_INVOKABLE void openHonourTournament(const QVariantMap& honour);
    void openHonourTournamentOf(const CharacterTournamentHonour& honour);
    // A card's tournament: a running one on round 0 with its entry and this title in focus.
    Q_INVOKABLE void openTournamentCard(const QVariantMap& card);
    void openTournamentCardOf(const TitleTournamentCard& card);
    bool canLoadOnline() const { return !offlineMode_ && reachability_ != std::optional<bool>(false); }
    // The cached load of the cards for `record` (one per title id).
    Task<TitleTournamentCards> tournamentCardsFor(const AnimeDetails& record);
    QSet<int> favoriteCharacterIndexes() const;
    QSet<int> lockedSelectedCharacterIndexes() const;
    QHash<int, FavoriteCharacterSlot> favoriteSlots() const;
    const QSet<int>& favoriteTogglesInFlight() const { return favoriteTogglesInFlight_; }
    const std::optional<FavoriteCharactersState>& favoriteCharactersState() const { return favoriteCharactersState_; }
    bool favoritesLoaded() const { return favoritesLoaded_; }
    bool favoritesUnavailable() const { return favoritesUnavailable_; }
    quint64 favoritesGeneration() const { return favoritesGeneration_; }
    bool favoritesLoadPending() const { return pendingFavoritesLoad_.has_value(); }
    QVariantList favoriteCharacterIndexesValue() const;
    QVariantList favoriteTogglesInFlightValue() const;
    QVariantList levelLockedCharacterIndexesValue() const;
    QVariantList characterHonoursValue() const;
    QList<CharacterTournamentHonour> characterHonours() const;
    const SharedTournamentCards& loadedTournamentCards() const { return tournamentCards_; }
    QVariant tournamentCardsValue() const { return QVariant::fromValue(tournamentCards_); }
    bool showTournamentSection() const;

    const AnimeDetails& anime() const { return anime_; }
    const AnimeDetails& currentAnime() const { return refreshedAnime_ ? *refreshedAnime_ : anime_; }
    const AnimeDetails& watchTabAnime() const { return watchTabAnime_; }
    const std::optional<AnimeDetails>& refreshedAnime() const { return refreshedAnime_; }
    std::optional<bool> reachability() const { return reachability_; }
    bool watchingReachability() const { return watchingReachability_; }
    bool materialViewRecorded() const { return materialViewRecorded_; }
    bool rebuildTimerActive() const { return rebuildTimer_.isActive(); }
    bool tournamentCardsCached() const { return tournamentCardsFuture_.has_value(); }
    int tournamentCardRequests() const { return tournamentCardRequests_; }
    qint64 tournamentCardsAnimeId() const { return tournamentCardsAnimeId_; }
    std::optional<Task<QHash<qint64, QString>>> categoryNamesFuture() const { return categoryNamesFuture_; }
    TitleTabs tabs() const;
    const TitleTaxonomy& taxonomy() const;
    int taxonomyBuildCount() const { return taxonomyBuildCount_; }
    const QHash<qint64, QString>& categoryNames() const { return categoryNames_; }
    int categoryNamesRevision() const { return categoryNamesRevision_; }
    QVariantMap taxonomyValue() const { return taxonomy().toVariant(); }
    QVariant nextEpisodeAtValue() const;
    QString nextEpisodeLabel() const { return currentAnime().nextEpisodeLabel().value_or(QString()).trimmed(); }
    bool hasFranchise() const { return !currentAnime().chronology().isEmpty(); }

    int rebuildCount() const { return rebuildCount_; }
    QVariant currentAnimeValue() const { return QVariant::fromValue(currentAnime()); }
    QVariant watchTabAnimeValue() const { return QVariant::fromValue(watchTabAnime_); }
    qint64 titleId() const { return currentAnime().id(); }
    // QML reads the numbers as doubles.
    double titleIdNumber() const { return double(titleId()); }
    double commentCountNumber() const { return double(commentCount()); }
    QUrl commentsSheetSource() const { return TitlePageHooks::instance().commentsSheetSource; }
    QUrl watchRoomsTabSource() const { return TitlePageHooks::instance().watchRoomsTabSource; }
    double viewCountNumber() const { return double(viewCount()); }
    QVariantList watchTabEpisodes() const;
    QString currentTitle() const { return currentAnime().title(); }
    QString posterUrl() const { return currentAnime().poster().value_or(QString()); }
    const QString& description() const;
    int descriptionBuildCount() const { return descriptionBuildCount_; }
    int listStatus() const { return listStatus_; }
    bool listStatusBusy() const { return listStatusBusy_; }
    QString listStatusLabel() const;
    bool hydrating() const { return hydrating_; }
    bool refreshInFlight() const { return refreshInFlight_; }
    QString legacyDetailsKey() const { return legacyDetailsKey_.value_or(QString()); }
    QVariant reachabilityValue() const { return reachability_ ? QVariant(*reachability_) : QVariant(); }
    bool infoTabShown() const;
    QStringList tabLabels() const;
    int tabCount() const { return tabs().count(); }
    int episodesTabIndex() const { return tabs().episodesIndex; }
    int roomsTabIndex() const { return tabs().roomsIndex; }
    int statsTabIndex() const { return tabs().statsIndex; }
    int selectedTab() const;
    void setSelectedTab(int index);
    bool playAtOnce() const { return startWatching_ && !hydrating_; }
    QString currentEpisodesTabKey() const;
    bool showActions() const { return !offlineMode_; }
    QString commentsLabel() const;
    qint64 commentCount() const { return currentAnime().comments().value_or(0); }
    qint64 viewCount() const { return currentAnime().views().value_or(0); }
    QString ratingText() const;
    bool ratingLoading() const { return ratingLoads_ > 0; }
    bool ratingSubmitting() const { return ratingSubmitting_; }
    bool hasRatingState() const { return ratingState_.has_value(); }
    const std::optional<TitleRatingState>& ratingState() const { return ratingState_; }
    const QHash<QString, int>& localAreaScores() const { return localAreaScores_; }
    QVariantMap ratingSummary() const;
    QVariantList ratingRowsValue() const;
    QString ratingPictureUrl() const;
    bool showReleaseButton() const;
    bool showAdminMenu() const;
    bool releaseCheckInProgress() const { return releaseCheckInProgress_; }
    bool releaseBusy() const { return releaseBusy_; }
    bool releaseSubscribeAllowed() const { return releaseSubscribeAllowed_; }
    bool releaseSubscribed() const { return releaseSubscribed_; }
    bool releaseCheckFailed() const { return releaseCheckFailed_; }
    QString releaseLastEpisodeLabel() const { return releaseLastEpisodeLabel_; }
    QString releaseLabel() const;
    QVariantList listStatusSheetRowsValue() const;
    QVariantList watchOrderRowsValue() const;

    QVariant animeValue() const { return QVariant::fromValue(anime_); }
    void setAnimeValue(const QVariant& value);
    QVariant initialEpisodeIndexValue() const;
    void setInitialEpisodeIndexValue(const QVariant& value);
    QVariant startPositionValue() const;
    void setStartPositionValue(const QVariant& value);

signals:
    void inputsChanged();
    // Every build; the view's reads are told by the part whose values changed.
    void changed();
    void recordChanged();
    void tabsChanged();
    void loadingChanged();
    void listStatusChanged();
    void ratingChanged();
    void releaseChanged();
    void commentsChanged();
    void tournamentChanged();
    void favoritesChanged();
    // The view opens its sheets on these.
    void listStatusSheetRequested();
    void ratingSheetRequested();
    void watchOrderSheetRequested();
    void commentsScrollRequested();
    void commentsSheetRequested();
    // The view opens the sign-in sheet and reports its close (signInSheetClosed).
    void favoritesSignInRequested();
    // Go to episodes glides to its tab; the view runs the move.
    void tabMoveRequested(int index);

private:
    void rebuild();
    void publishShownValues();
    void toast(const QString& text);
    Task<void> fetchFavoritesIntoState();
    Task<void> openSignInForFavorites();
    void mergeToggleAnswer(int index, const FavoriteCharacterToggleResult& answer,
                           const std::optional<FavoriteCharacterSlot>& slot);
    // The failed change's toast, tested in order; true when the failure asks
    // for the sign-in sheet (and no earlier test took it).
    bool toastToggleFailure(std::exception_ptr failure);
    void rebuildIfShown();
    void clearTournamentCards();
    void ensureTournamentCards();
    void watchTournamentCardsLoad();
    bool isOngoingOrAnnounced() const;

    // The route's fields.
    AnimeDetails anime_;
    int initialTab_ = 0;
    std::optional<int> initialEpisodeIndex_;
    std::optional<qint64> startPositionSeconds_;
    bool startWatching_ = false;
    bool playDownloaded_ = false;
    bool fromTitleCache_ = false;
    bool offlineMode_ = false;
    QPointer<QQuickItem> view_;
    double textScale_ = 1.0;

    int listStatus_ = 0;
    bool listStatusBusy_ = false;
    // A change is on its way; a status read meanwhile is skipped, and a read
    // that started before the last change is stale (its generation).
    bool listStatusChanging_ = false;
    quint64 listStatusGeneration_ = 0;
    int ratingLoads_ = 0;
    bool ratingSubmitting_ = false;
    std::optional<TitleRatingState> ratingState_;
    QHash<QString, int> localAreaScores_;
    // Raised by every accepted score: a load that began before it is stale.
    quint64 ratingGeneration_ = 0;
    bool releaseCheckInProgress_ = false;
    bool releaseBusy_ = false;
    bool releaseSubscribeAllowed_ = false;
    bool releaseSubscribed_ = false;
    bool releaseCheckFailed_ = false;
    QString releaseLastEpisodeLabel_;
    std::optional<AnimeDetails> refreshedAnime_;
    AnimeDetails watchTabAnime_;
    bool hydrating_ = false;
    bool refreshInFlight_ = false;
    std::optional<QString> legacyDetailsKey_;
    std::optional<Task<QHash<qint64, QString>>> categoryNamesFuture_;
    QHash<qint64, QString> categoryNames_;
    int categoryNamesRevision_ = 0;
    // The taxonomy of `taxonomyRecord_` under names revision `taxonomyNamesRevision_`.
    mutable std::optional<AnimeDetails> taxonomyRecord_;
    mutable int taxonomyNamesRevision_ = -1;
    mutable TitleTaxonomy taxonomy_;
    mutable int taxonomyBuildCount_ = 0;
    // The description made of the story and title kept beside it: the tabs,
    // their labels and indexes and the Инфо tab's blocks all ask for it at
    // every build, and each making compiles a pattern of the title.
    mutable std::optional<std::pair<QString, QString>> descriptionSource_;
    mutable QString description_;
    mutable int descriptionBuildCount_ = 0;
    std::optional<bool> reachability_;
    bool materialViewRecorded_ = false;
    bool watchingReachability_ = false;
    std::optional<Task<TitleTournamentCards>> tournamentCardsFuture_;
    // The last record the cards' load gave for the current id.
    SharedTournamentCards tournamentCards_;
    qint64 loadedCardsId_ = 0;  // the title `tournamentCards_` belongs to
    bool tournamentCardsFailed_ = false;
    int tournamentCardRequests_ = 0;
    std::optional<FavoriteCharactersState> favoriteCharactersState_;
    bool favoritesUnavailable_ = false;
    quint64 favoritesGeneration_ = 0;
    std::optional<qint64> favoritesUserId_;
    std::optional<Task<void>> pendingFavoritesLoad_;
    quint64 pendingFavoritesLoadId_ = 0;
    bool favoritesLoaded_ = false;
    QSet<int> favoriteTogglesInFlight_;
    std::optional<Completer<void>> signInSheetDone_;
    qint64 tournamentCardsAnimeId_ = 0;
    PeriodicTimer rebuildTimer_;

    int commentRequestCount_ = 0;
    bool scrollingToComments_ = false;
    bool commentsScrollRunning_ = false;

    bool started_ = false;
    bool attached_ = false;  // the first build has happened
    std::optional<int> selectedTab_;
    int rebuildCount_ = 0;
    // The values each part was last told with, by property index.
    QHash<int, QVariant> shownValues_;
    QMetaObject::Connection reachabilityConnection_;
    QMetaObject::Connection accountConnection_;
    QMetaObject::Connection listStatusConnection_;
};

}  // namespace quorvinel
