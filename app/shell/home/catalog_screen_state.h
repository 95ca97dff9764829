#pragma once

// The home screen's state: the section tabs, the selected section's first
// page, the header auto-hide, the search focus and history, the filter the
// loads use and the connection reading. CatalogScreen.qml shows it.

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/catalog/catalog_filter.h"
#include "core/catalog/catalog_requests.h"
#include "core/catalog/catalog_screen_values.h"
#include "core/net/connectivity_monitor.h"
#include "core/titles/anime_details.h"
#include "shell/home/anime_filter_sheet_state.h"
#include "shell/home/catalog_card_rules.h"
#include "shell/home/catalog_filter_editor.h"
#include "shell/home/catalog_content_layout.h"
#include "shell/home/catalog_content_rules.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/home/catalog_title_rows.h"
#include "core/posts/user_feed_controls.h"
#include "shell/home/continue_watching_block.h"
#include "shell/home/header_auto_hide_tracker.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel::home {

// What the root screen gives the home screen; an unset entry is skipped.
struct CatalogRootLinks {
    // Asks a guest to sign in; completes when the sheet is done.
    std::function<Task<void>()> signIn;
    // The root shows the wheel itself (no target comes back).
    std::function<Task<void>()> openDailyWheel;
    // Pushes the wheel screen and gives the root tab it closed with.
    std::function<Task<std::optional<int>>()> pushDailyWheelScreen;
    std::function<void(int)> selectTab;
};

class CatalogScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantList tabs READ tabsValue NOTIFY changed)
    Q_PROPERTY(QString currentTabKey READ currentTabKey NOTIFY changed)
    Q_PROPERTY(int currentTabKind READ currentTabKind NOTIFY changed)
    Q_PROPERTY(QString sectionLoadErrorTitle READ sectionLoadErrorTitle NOTIFY changed)
    Q_PROPERTY(int body READ bodyValue NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QVariant errorText READ errorTextValue NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QVariantList shownItems READ shownItemsValue NOTIFY changed)
    // The shown titles as rows for the views' cards.
    Q_PROPERTY(QObject* titleRows READ titleRows CONSTANT)
    // The rows of an emptied list still going (the views hide them).
    Q_PROPERTY(bool titleRowsDropping READ titleRowsDropping NOTIFY titleRowsDroppingChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY changed)
    Q_PROPERTY(bool headerVisible READ headerVisible NOTIFY changed)
    Q_PROPERTY(bool showScrollToTop READ showScrollToTop NOTIFY changed)
    Q_PROPERTY(bool searchOverlayActive READ searchOverlayActive NOTIFY changed)
    Q_PROPERTY(bool phoneSearchFocused READ phoneSearchFocused NOTIFY changed)
    Q_PROPERTY(bool sidePanelExpanded READ sidePanelExpanded NOTIFY changed)
    Q_PROPERTY(QString layoutMode READ layoutMode NOTIFY changed)
    Q_PROPERTY(QStringList searchHistory READ searchHistory NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    // The top bar: the filter badge's count (0 without active filters), a
    // signed-in user, and the desktop layout (no filter or wheel button).
    Q_PROPERTY(int activeFilterCount READ activeFilterCountValue NOTIFY changed)
    // The rail: the live filter as it edits it, and whether any of it is in
    // force (the collapsed button's dot, the status line).
    Q_PROPERTY(quorvinel::home::CatalogFilterEditor* filterRail READ filterRail CONSTANT)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFiltersValue NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedInValue NOTIFY changed)
    Q_PROPERTY(bool desktopLayout READ desktopLayout NOTIFY changed)
    Q_PROPERTY(QUrl userPostsFeedSource READ userPostsFeedSource CONSTANT)
    Q_PROPERTY(QUrl siteNewsListSource READ siteNewsListSource CONSTANT)
    Q_PROPERTY(QUrl friendsNewsStripSource READ friendsNewsStripSource CONSTANT)
    Q_PROPERTY(QUrl dailyWheelBannerSource READ dailyWheelBannerSource CONSTANT)
    Q_PROPERTY(quorvinel::UserFeedControls* feedFilter READ feedFilter CONSTANT)
    Q_PROPERTY(quorvinel::home::ContinueWatchingBlock* continueWatching READ continueWatching CONSTANT)
    // The content area.
    Q_PROPERTY(int contentBody READ contentBodyValue NOTIFY changed)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed)
    Q_PROPERTY(QVariant panelDetails READ panelDetails NOTIFY changed)
    Q_PROPERTY(QString panelIcon READ panelIcon NOTIFY changed)
    Q_PROPERTY(bool panelShowTips READ panelShowTips NOTIFY changed)
    Q_PROPERTY(QString groupedSearchTitle READ groupedSearchTitle NOTIFY changed)
    Q_PROPERTY(QString groupedSearchCount READ groupedSearchCount NOTIFY changed)
    Q_PROPERTY(QVariantList groupedSections READ groupedSectionsValue NOTIFY changed)
    Q_PROPERTY(bool offlineLibraryLoading READ offlineLibraryLoading NOTIFY changed)
    Q_PROPERTY(QVariantList downloadedGroups READ downloadedGroupsValue NOTIFY changed)
    // The offline library's actions (catalog_offline_actions.cpp).
    Q_PROPERTY(QVariantList offlinePlaylistTiles READ offlinePlaylistTilesValue NOTIFY changed)
    Q_PROPERTY(QVariantList downloadsManageFolders READ downloadsManageFoldersValue NOTIFY changed)
    Q_PROPERTY(QString downloadsManageSubtitle READ downloadsManageSubtitle NOTIFY changed)
    Q_PROPERTY(int offlinePageIndex READ offlinePageIndex NOTIFY changed)
    // The offline library page (catalog_offline_page.cpp).
    Q_PROPERTY(QString offlineSearchQuery READ offlineSearchQuery NOTIFY changed)
    Q_PROPERTY(bool offlineSearchOpen READ offlineSearchOpen NOTIFY changed)
    Q_PROPERTY(int offlineTitleCount READ offlineTitleCount NOTIFY changed)
    Q_PROPERTY(int offlineMatchCount READ offlineMatchCount NOTIFY changed)
    Q_PROPERTY(QVariantList offlineLibraryPages READ offlineLibraryPagesValue NOTIFY changed)
    Q_PROPERTY(int currentOfflinePage READ currentOfflinePage NOTIFY changed)
    Q_PROPERTY(QVariantList offlineContinueCards READ offlineContinueCardsValue NOTIFY changed)
    Q_PROPERTY(QVariantMap offlineStorage READ offlineStorageValue NOTIFY changed)
    Q_PROPERTY(bool offlineNetworkCheckRunning READ offlineNetworkCheckRunning NOTIFY changed)
    // The header's wheel banner; refreshed after the wheel was opened.
    Q_PROPERTY(QObject* dailyWheelBanner READ dailyWheelBanner WRITE setDailyWheelBanner NOTIFY changed)

public:
    // What the body shows.
    enum class Body { Offline, UserFeed, News, Progress, LoadError, Content };
    Q_ENUM(Body)
    enum class OnlineStatus { Yes, No };
    // The content area's body (the order of ContentBody).
    enum class ContentKind { OfflineLibraryBody, ProgressBody, GroupedBody, GridBody, ListBody, DescriptionsBody,
                             EmptyPanelBody, SearchEmptyPanelBody };
    Q_ENUM(ContentKind)

    static constexpr int kPageSize = 20;
    static constexpr double kScrollToTopOffset = 400;
    static constexpr double kNextPageDistance = 200;
    static constexpr double kSwipeSpeed = 160;
    // A failed next page is not asked for again sooner: the scroll listener
    // fires on every frame at the end of the list, and a service that
    // refuses at once would otherwise be asked dozens of times a second.
    static constexpr std::chrono::seconds kNextPageRetryPause{3};
    static constexpr std::chrono::milliseconds kLegacyNoticeDelay{260};
    // "Вернуться в онлайн" waits this long for the service at most.
    static constexpr std::chrono::milliseconds kReturnOnlineLimit{5000};

    explicit CatalogScreenState(QObject* parent = nullptr);
    ~CatalogScreenState() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    // Start and end of the screen; start runs once, dispose at most once
    // (the destructor runs it too).
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool isShown() const { return started_ && !disposed_; }

    // Tabs.
    QList<AnimeHomeSectionTab> visibleSectionTabs() const;
    AnimeHomeSectionTab currentSectionTab() const;
    AnimeHomeSectionTab selectedTab() const { return selectedTab_; }
    QString categoryLabel(qint64 id) const;
    QString sectionLoadErrorTitle() const;
    QVariantList tabsValue() const;
    QString currentTabKey() const { return currentSectionTab().storageKey(); }
    int currentTabKind() const { return int(currentSectionTab().kind); }
    Task<void> selectSectionTab(AnimeHomeSectionTab tab);
    Q_INVOKABLE void selectSectionTabByKey(const QString& storageKey);
    // A horizontal drag's end on the body at `velocity` px/s (positive: to
    // the right).
    Q_INVOKABLE void swipeSectionTab(double velocity);

    // Body.
    Body body() const;
    int bodyValue() const { return int(body()); }

    // The section page.
    bool isLoading() const { return isLoading_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    bool hasError() const { return hasError_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    QVariant errorTextValue() const { return errorText_ ? QVariant(*errorText_) : QVariant(); }
    int page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    quint64 loadGeneration() const { return loadGeneration_; }
    const QList<AnimeDetails>& loadedItems() const { return loadedItems_; }
    const QList<AnimeDetails>& shownItems() const { return shownItems_; }
    const QList<CatalogSearchSection>& searchSections() const { return searchSections_; }
    QVariantList shownItemsValue() const;
    QObject* titleRows() { return &titleRows_; }
    bool titleRowsDropping() const { return titleRows_.isDropping(); }
    Task<void> loadSectionPage();
    Q_INVOKABLE void retrySectionPage();
    // The content panel's "Обновить": a failed load is asked again, a page
    // that found nothing is refreshed whole.
    Q_INVOKABLE void retryContentPanel();
    Task<void> loadNextPage();
    // Reloads as many titles as are loaded, keeping the scroll offset.
    Task<void> reloadLoadedItems();
    // Pull-to-refresh and the panels' "Обновить".
    Task<void> refresh();
    Q_INVOKABLE void refreshFromView();

    // The content area.
    bool hasSearchText() const { return !searchText_.trimmed().isEmpty(); }
    bool filtersActive() const;
    ContentBody contentBody() const;
    int contentBodyValue() const { return int(contentBody()); }
    bool showsSectionLoadError() const;
    QString emptyStateTitle() const;
    QString emptyStateHint() const;
    ContentPanel panel() const;
    QString panelTitle() const { return panel().title; }
    QVariant panelDetails() const;
    QString panelIcon() const { return panel().icon; }
    bool panelShowTips() const { return panel().showTips; }
    QList<CatalogSearchSection> nonEmptySearchSections() const { return home::nonEmptySearchSections(searchSections_); }
    QString groupedSearchTitle() const;
    QString groupedSearchCount() const;
    QVariantList groupedSectionsValue() const;
    // The sizes of the screen now; `shown` as the screen is.
    HomeLayoutSizes layoutSizes() const;
    QStringList allowedLayoutModes() const { return home::allowedLayoutModes(layoutSizes()); }
    QString effectiveLayoutMode() const { return home::effectiveLayoutMode(layoutMode_, layoutSizes()); }
    // The content area's geometry at `availableWidth`: mode, columns,
    // insets, spacing, tile and card sizes, the gaps.
    Q_INVOKABLE QVariantMap contentLayout(double availableWidth) const;
    // The section tab bar's sizes, the modes the layout button offers (it
    // shows only with more than one) and the mode in effect; `width` only
    // makes the view re-read them when its size changes.
    Q_INVOKABLE QVariantMap tabBarLayout(double width) const;
    // The top bar's button and search box sizes for the bar's width, from
    // the screen's form factor and effective pixel ratio.
    Q_INVOKABLE QVariantMap topBarSizes(double barWidth) const;
    Q_INVOKABLE double sectionChipIndicatorWidth(double labelAndIconWidth) const;
    // Where the continue-watching block goes: { header, topBar } (bools).
    // `size` only makes the view ask again when the window changes.
    Q_INVOKABLE QVariantMap continueWatchingPlacement(bool enabled, bool keyboardShown, const QSizeF& size) const;
    // The floating buttons' distances from the bottom: { scrollToTop,
    // tournamentShortcut }, above the phone's floating navigation bar
    // where it shows. `size` only makes the view ask again when it changes.
    Q_INVOKABLE QVariantMap floatingButtonInsets(const QSizeF& size) const;
    // The tournament shortcut: the search focus goes, then root tab 5.
    Q_INVOKABLE void openTournamentsTab();

    // Opening titles from the content area (the query is remembered first).
    Task<void> openTitle(AnimeDetails title, bool rememberQueryFirst = false);
    Q_INVOKABLE void openTitleFromContent(qint64 animeId);
    Task<void> rememberSearchQuery(QString text);

    // The offline library.
    bool offlineLibraryLoading() const { return offlineLibraryLoading_; }
    const QList<DownloadedAnimeGroup>& downloadedGroups() const { return downloadedGroups_; }
    QVariantList downloadedGroupsValue() const;
    const QList<OfflineEpisodeProgress>& offlineProgress() const { return offlineProgress_; }
    const QList<OfflinePlaylist>& offlinePlaylists() const { return offlinePlaylists_; }
    const std::optional<DeviceStorageInfo>& deviceStorage() const { return deviceStorage_; }
    qint64 offlineTotalBytes() const { return offlineTotalBytes_; }
    int offlineRowLimit() const { return offlineRowLimit_; }
    void setOfflineRowLimit(int limit) { offlineRowLimit_ = limit; }
    Task<void> loadOfflineLibrary();

    // The offline library's actions (catalog_offline_actions.cpp).
    static constexpr int kOfflinePageSize = 4;
    int offlinePageIndex() const { return offlinePageIndex_; }
    void setOfflinePageIndex(int index) { offlinePageIndex_ = std::max(0, index); }
    const QSet<qint64>& expandedDownloadFolders() const { return expandedDownloadFolders_; }
    Q_INVOKABLE void setDownloadFolderExpanded(qint64 animeId, bool expanded);
    // Asks, deletes, reloads and tells: whether it was deleted.
    Task<bool> confirmDeleteDownloadedEpisode(DownloadedEpisodeEntry entry);
    Task<bool> confirmDeleteDownloadedTitle(DownloadedAnimeGroup group);
    Q_INVOKABLE void deleteDownloadedEpisodeFromView(qint64 animeId, qint64 episodeIndex);
    Q_INVOKABLE void deleteDownloadedTitleFromView(qint64 animeId);
    Task<QList<DownloadedAnimeGroup>> reloadOfflineLibraryAfterDelete();
    // Opens the title page on its episodes tab for offline playback; ends
    // when the page is closed.
    Task<void> openDownloadedTitle(DownloadedAnimeGroup group, std::optional<int> episodeIndex = std::nullopt,
                                   std::optional<qint64> startSeconds = std::nullopt);
    Q_INVOKABLE void openDownloadedTitleFromView(qint64 animeId, int episodeIndex = -1);
    std::optional<OfflineEpisodeProgress> latestOfflineProgressOf(const DownloadedAnimeGroup& group) const;
    std::optional<OfflineEpisodeProgress> offlineProgressFor(qint64 animeId, qint64 episodeIndex) const;
    // Playlists.
    Task<void> createOfflinePlaylist(std::optional<DownloadedAnimeGroup> title = std::nullopt);
    Q_INVOKABLE void createOfflinePlaylistFromView(qint64 animeId = 0);
    Task<void> _removeTitleFromOfflinePlaylist(qint64 animeId, QString playlistId);
    Task<void> _deleteOfflinePlaylist(QString playlistId);
    Q_INVOKABLE void removeTitleFromOfflinePlaylistFromView(qint64 animeId, const QString& playlistId);
    Q_INVOKABLE void deleteOfflinePlaylistFromView(const QString& playlistId);
    QList<DownloadedAnimeGroup> _playlistGroups(const OfflinePlaylist& playlist) const;
    Q_INVOKABLE QVariantList playlistGroupsValue(const QString& playlistId) const;
    QVariantList offlinePlaylistTilesValue() const;
    QVariantList downloadsManageFoldersValue() const;
    QString downloadsManageSubtitle() const;
    // The views' answers to the questions below.
    Q_INVOKABLE void answerOfflineDeletion(bool confirmed);
    Q_INVOKABLE void answerNewPlaylist(const QVariant& name);

    // The offline library page (catalog_offline_page.cpp).
    // The downloaded titles in library order.
    QList<DownloadedAnimeGroup> sortedOfflineGroups() const;
    // Those of them the library search lets through.
    QList<DownloadedAnimeGroup> filteredOfflineGroups() const;
    int libraryPageCount(const QList<DownloadedAnimeGroup>& titles) const;
    int currentLibraryPage(const QList<DownloadedAnimeGroup>& titles) const;
    QList<QList<DownloadedAnimeGroup>> splitLibraryPages(const QList<DownloadedAnimeGroup>& titles) const;
    Q_INVOKABLE void setOfflinePageFromView(int page);
    // The search.
    QString offlineSearchQuery() const { return offlineSearchQuery_; }
    bool offlineSearchOpen() const { return offlineSearchOpen_; }
    int offlineTitleCount() const { return int(downloadedGroups_.size()); }
    int offlineMatchCount() const { return int(filteredOfflineGroups().size()); }
    QVariantList offlineLibraryPagesValue() const;
    int currentOfflinePage() const { return currentLibraryPage(filteredOfflineGroups()); }
    // Opens the bar; the view then focuses the field (offlineSearchFocusRequested).
    Q_INVOKABLE void openOfflineSearch();
    Q_INVOKABLE void offlineSearchChanged(const QString& text);
    // Also "Очистить поиск"; `fieldText` is what the field holds.
    Q_INVOKABLE void closeOfflineSearch(const QString& fieldText = {});
    // The sheets of a title card.
    Q_INVOKABLE QVariantMap offlineTitleDetails(qint64 animeId) const;
    Q_INVOKABLE QVariantList addToPlaylistRows(qint64 animeId) const;
    Task<void> addTitleToOfflinePlaylist(qint64 animeId, QString playlistId);
    Q_INVOKABLE void addTitleToOfflinePlaylistFromView(qint64 animeId, const QString& playlistId);
    // What the all-downloads and download settings sheets hold until their
    // own deletes: the titles in library order as management folders, their
    // count, total size and header line.
    Q_INVOKABLE QVariantMap offlineLibrarySnapshot() const;
    // Continue watching.
    QList<OfflineEpisodeProgress> offlineContinueEntries(const QList<DownloadedAnimeGroup>& titles) const;
    std::optional<DownloadedAnimeGroup> groupForAnime(qint64 animeId) const;
    QVariantList offlineContinueCardsValue() const;
    Task<void> openOfflineProgressEntry(OfflineEpisodeProgress entry);
    Q_INVOKABLE void openOfflineContinueCard(qint64 animeId, qint64 episodeIndex);
    // The storage card.
    QVariantMap offlineStorageValue() const;
    // Housekeeping.
    Task<bool> clearAllDownloads(bool confirm = true);
    Q_INVOKABLE void clearAllDownloadsFromView();
    Q_INVOKABLE void answerClearAllDownloads(bool confirmed);
    Task<void> _maybeShowLegacyDownloadsNotice();
    // true: "delete_and_redownload"; false: "Понятно" or dismissed.
    Q_INVOKABLE void answerLegacyDownloadsNotice(bool deleteAll);
    // The offline-mode card.
    bool offlineNetworkCheckRunning() const { return offlineNetworkCheckRunning_; }
    Task<void> returnOnline();
    Q_INVOKABLE void returnOnlineFromView();

    // Connection.
    bool isOffline() const { return isOffline_; }
    std::optional<OnlineStatus> lastOnlineStatus() const { return lastOnlineStatus_; }
    void onConnectivityChanged();
    Task<void> recheckOfflineMode(bool force = false);
    Task<void> onBackOnline();
    void onAppLifecycleChanged(AppLifecycleState state);

    // Header, scrolling and the scroll-to-top button.
    bool headerVisible() const { return headerVisible_; }
    bool showScrollToTop() const { return showScrollToTop_; }
    HeaderAutoHideTracker& headerTracker() { return headerTracker_; }
    // The body's own vertical scroll view, as its Flickable reports it.
    Q_INVOKABLE void contentUserScroll(bool idle);
    Q_INVOKABLE void contentScrollStarted(bool withDrag);
    Q_INVOKABLE void contentScrolled(double step, double pixels, double viewport, bool withDrag);
    Q_INVOKABLE void contentOverscrolled(double overscroll, double pixels, double viewport, bool withDrag);
    Q_INVOKABLE void contentScrollEnded();
    Q_INVOKABLE void contentOffsetChanged(double offset, double maxExtent);
    // The content's size changed: remembered for the offset restore; no
    // paging (only a scroll asks for the next page).
    Q_INVOKABLE void contentExtentChanged(double offset, double maxExtent);
    Q_INVOKABLE void scrollToTop();

    // Search focus and history.
    bool searchOverlayActive() const { return searchOverlayActive_; }
    bool phoneSearchFocused() const;
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QStringList searchHistory() const { return searchHistory_; }
    Q_INVOKABLE void setSearchFocused(bool focused);
    Q_INVOKABLE void setOfflineSearchFocused(bool focused);
    Q_INVOKABLE void dismissSearchFocus();
    Task<void> forgetSearchQuery(QString text);
    Q_INVOKABLE void removeSearchHistoryEntry(const QString& text);

    // Filters. The rail edits the live filter; loads read the applied one,
    // taken at start, on "Применить" and "Сбросить" and from the sheet.
    AnimeCatalogFilter& liveFilter() { return liveFilter_; }
    const AnimeCatalogFilter& appliedFilter() const { return appliedFilter_; }
    bool sidePanelExpanded() const { return sidePanelExpanded_; }
    Task<void> setFilterRailExpanded(bool expanded);
    Q_INVOKABLE void setFilterRailExpandedFromView(bool expanded);
    // Whether the open side rail may stand beside the column of a home
    // `width` wide (else it opens over the column).
    Q_INVOKABLE bool sideRailDocks(double width) const { return home::sideRailDocksOpen(width); }
    Task<void> saveExcludeChinese();
    Task<void> applyFilters();
    Task<void> resetFilters();
    // A filter the sheet returned: taken over (277 kept out of its sets
    // except through the stored flag), stored and loaded.
    Task<void> takeOverFilter(AnimeCatalogFilter filter);

    // Card layout, search input and voice search (catalog_search_actions.cpp).
    Q_INVOKABLE void selectLayoutMode(const QString& mode);
    Q_INVOKABLE void rememberCurrentSearch();
    Q_INVOKABLE void submitSearch(const QString& text);
    // The search box's change: the text, and a search 650 ms after the last
    // change (each change restarts the wait).
    Q_INVOKABLE void onSearchTextChanged(const QString& text);
    int activeFilterCountValue() const;
    bool hasActiveFiltersValue() const { return activeFilterCountValue() > 0; }
    CatalogFilterEditor* filterRail() const { return filterRail_; }
    // The filter sheet: its copy starts from the live filter; its result is
    // taken over as the sheet's own.
    Q_INVOKABLE void beginFilterSheet(quorvinel::home::AnimeFilterSheetState* sheet) const;
    Q_INVOKABLE void takeFilterSheetResult(quorvinel::home::AnimeFilterSheetState* sheet);
    Q_INVOKABLE void applyFiltersFromView();
    Q_INVOKABLE void resetFiltersFromView();
    bool signedInValue() const;
    bool desktopLayout() const;
    bool isSearchDebouncePending() const { return searchDebounce_.isActive(); }
    static constexpr std::chrono::milliseconds kSearchDebounce{650};
    // A pasted text joins one line and the query stays this short.
    static constexpr int kSearchTextLimit = 200;
    // "Вставить": the clipboard over the selection [start, end) of `text`
    // (either order), else at its end. The view puts the caret at the
    // reported position.
    Q_INVOKABLE void pasteIntoSearch(const QString& text, int selectionStart, int selectionEnd);
    const std::optional<QString>& lastSearchedQuery() const { return lastSearchedQuery_; }
    bool listening() const { return listening_; }
    const std::optional<QString>& speechLocale() const { return speechLocale_; }
    Task<bool> prepareVoiceSearch();
    // The view answers with answerMicrophoneAccess.
    Task<bool> askMicrophoneAccess();
    Q_INVOKABLE void answerMicrophoneAccess(bool granted);
    Task<void> toggleVoiceSearch();
    Q_INVOKABLE void toggleVoiceSearchFromView();
    // Clearing the search also stops the voice input.
    Q_INVOKABLE void clearSearch();
    // Filters: the rail on the desktop, else the sheet (filterSheetRequested).
    Q_INVOKABLE void openFilters();
    // Opens the id picker of `target` ("genres", "themes", "excluded"):
    // categoryPickerRequested with its title, hint, texts, selection and
    // options (IdPickerSheet answers a confirmed choice with
    // takePickedCategoryIds; a dismissed sheet changes nothing).
    Q_INVOKABLE void pickCategoryIds(const QString& target);
    // The ids a picker returned go into `target` ("excluded", "themes",
    // "genres"), 277 kept out.
    Q_INVOKABLE void takePickedCategoryIds(const QString& target, const QVariantList& ids);
    Task<QList<ExtraCategoryOption>> loadExtraCategoryOptions();
    // The quick settings: homeSettingsRequested with the layouts this screen
    // allows, the layout in effect and the categories offered as tabs.
    Q_INVOKABLE void openHomeSettings();

    // The banner's and the header's wheel action (catalog_daily_wheel.cpp):
    // a guest signs in first; the wheel opens through the root, or is pushed
    // and the tab it closed with is selected (0..4, larger counts as 4).
    Task<void> openDailyWheel();
    Q_INVOKABLE void requestDailyWheel();
    void setRootLinks(CatalogRootLinks links) { rootLinks_ = std::move(links); }
    QObject* dailyWheelBanner() const { return dailyWheelBanner_; }
    void setDailyWheelBanner(QObject* banner);

    QString layoutMode() const { return layoutMode_; }
    QHash<qint64, QString> categoryNames() const { return categoryNames_; }

    QUrl userPostsFeedSource() const { return CatalogScreenHooks::instance().userPostsFeedSource; }
    QUrl siteNewsListSource() const { return CatalogScreenHooks::instance().siteNewsListSource; }
    QUrl friendsNewsStripSource() const { return CatalogScreenHooks::instance().friendsNewsStripSource; }
    QUrl dailyWheelBannerSource() const { return CatalogScreenHooks::instance().dailyWheelBannerSource; }
    UserFeedControls* feedFilter() const { return feedFilter_; }
    ContinueWatchingBlock* continueWatching() const { return continueWatching_; }

    // What the start ran, in order (for tests).
    const QStringList& startLog() const { return startLog_; }

signals:
    void titleRowsDroppingChanged();
    void viewChanged();
    void changed();
    // The view takes the focus from both search boxes.
    void searchFocusDismissed();
    // The view animates the content to offset 0 (400 ms).
    void scrollToTopRequested();
    // The quiet reload puts the content back at this offset.
    void contentJumpRequested(double offset);
    // The view shows the one-time notice about old downloads
    // (answerLegacyDownloadsNotice).
    void legacyDownloadsNoticeRequested();
    // The view asks before everything downloaded goes (answerClearAllDownloads).
    void clearAllDownloadsConfirmRequested();
    // A delete or the clear asked from a view ended; the sheets renew their
    // snapshots after their own successful ones.
    void offlineDeleteFinished(bool deleted);
    void offlineClearFinished(bool cleared);
    // The library search field takes the focus; it is cleared and let go.
    void offlineSearchFocusRequested();
    void offlineSearchFieldCleared();
    // The title pager goes back to its first page.
    void offlinePagerResetRequested();
    // The add-to-playlist sheet closes.
    void addToPlaylistSheetCloseRequested();
    // A notice of the offline library goes up (as a toast when in a window).
    void offlineNoticeShown(const QString& text);
    // After a tab switch the view brings the tab's chip into view.
    void revealSectionTab(const QString& storageKey);
    // The view asks (answerOfflineDeletion) before a delete of downloads.
    void offlineDeletionConfirmRequested(const QString& title, const QString& message);
    // The view shows the new-playlist dialog (answerNewPlaylist).
    void newPlaylistRequested();
    // The playlist sheet closes.
    void offlinePlaylistSheetCloseRequested();
    // The search field shows `text` with the caret at `caret` and takes focus.
    void searchFieldReplaced(const QString& text, int caret);
    // The filter sheet opens at most `maxHeight` high.
    void filterSheetRequested(double maxHeight);
    // The view opens IdPickerSheet (answered with takePickedCategoryIds).
    void categoryPickerRequested(const QVariantMap& picker);
    void rootTabRequested(int index);
    // The view asks for the microphone (answerMicrophoneAccess).
    void microphoneAccessRequested();
    void homeSettingsRequested(const QStringList& modes, const QString& currentMode, const QVariantList& categories);

private:
    void repaint() {
        titleRows_.setItems(shownItems_);
        emit changed();
    }
    void onSettingsChanged();
    void startBackOnline();
    void reconcileSelectedTab(AnimeHomeSectionTab tab);
    void syncLayoutMode(QString mode);
    void scheduleBuildChecks();
    // After the current frame (queued behind the build).
    template <class F>
    void afterFrame(F&& fn);
    void applyTrackerAnswer(HeaderAutoHideTracker::Answer answer);
    bool isPhone() const;
    bool isTv() const;

    Task<void> loadExcludeChinese();
    Task<void> loadFilterRailExpanded();
    Task<void> loadCategoryNames();
    Task<void> loadSearchHistory();
    void loadLayoutMode();
    // The block's load; a failure reaches the zone's handler.
    void loadContinueWatching() { (void)continueWatchingLoad(); }
    // A failed load leaves the block as it was; the refresh still ends.
    Task<void> continueWatchingLoad();
    // After the next frame of the view's window (queued without one).
    template <class F>
    void afterNextFrame(F&& fn);

    QPointer<QQuickItem> view_;
    CatalogScreenServices services_;
    bool started_ = false;
    bool disposed_ = false;
    QList<QMetaObject::Connection> listeners_;
    QStringList startLog_;

    AnimeHomeSectionTab selectedTab_;
    QHash<qint64, QString> categoryNames_;

    quint64 loadGeneration_ = 0;
    bool isLoading_ = false;
    bool isLoadingMore_ = false;
    bool hasError_ = false;
    std::optional<QString> errorText_;
    int page_ = 1;
    bool hasMore_ = true;
    QList<AnimeDetails> loadedItems_;
    QList<AnimeDetails> shownItems_;
    QList<CatalogSearchSection> searchSections_;

    std::optional<std::chrono::steady_clock::time_point> nextPageRetryAt_;
    bool reloading_ = false;
    bool contentAttached_ = false;
    double contentOffset_ = 0;
    double contentMaxExtent_ = 0;

    bool isOffline_ = false;
    std::optional<OnlineStatus> lastOnlineStatus_;
    bool offlineLibraryLoading_ = false;
    QList<DownloadedAnimeGroup> downloadedGroups_;
    QList<OfflineEpisodeProgress> offlineProgress_;
    QList<OfflinePlaylist> offlinePlaylists_;
    std::optional<DeviceStorageInfo> deviceStorage_;
    qint64 offlineTotalBytes_ = 0;
    int offlineRowLimit_ = 0;
    bool legacyNoticeRunning_ = false;
    std::optional<Completer<bool>> pendingLegacyAnswer_;
    std::optional<Completer<bool>> pendingClearAnswer_;
    QString offlineSearchQuery_;
    bool offlineSearchOpen_ = false;
    bool offlineNetworkCheckRunning_ = false;
    void resetOfflinePager();
    QVariantList manageFoldersOf(const QList<DownloadedAnimeGroup>& groups) const;
    int offlinePageIndex_ = 0;
    QSet<qint64> expandedDownloadFolders_;
    std::optional<Completer<bool>> pendingDeletionAnswer_;
    std::optional<Completer<QString>> pendingPlaylistName_;
    void clampOfflinePageIndex();
    void offlineToast(const QString& text);
    Task<bool> _confirmOfflineDeletion(QString message, QString title);
    // Removes, reloads and tells `doneText`; a failure is told with `action`.
    Task<bool> _runOfflineDelete(std::function<Task<void>()> remove, QString doneText, QString action);

    HeaderAutoHideTracker headerTracker_{this};
    CatalogTitleRows titleRows_{this};
    bool headerVisible_ = true;
    bool showScrollToTop_ = false;

    QString searchText_;
    OneShotTimer searchDebounce_;
    bool searchFocused_ = false;
    bool offlineSearchFocused_ = false;
    bool searchOverlayActive_ = false;
    QStringList searchHistory_;
    std::optional<QString> lastSearchedQuery_;
    bool listening_ = false;
    std::optional<QString> speechLocale_;
    std::optional<Completer<bool>> pendingMicrophoneAnswer_;
    void voiceToast(const QString& text);
    void onSettingStoreFailed(const QString& key);

    AnimeCatalogFilter liveFilter_;
    AnimeCatalogFilter appliedFilter_;
    bool sidePanelExpanded_ = true;
    QString layoutMode_ = QStringLiteral("grid2");
    bool lastMixChinaWithHome_ = false;
    bool lastShowRecentlyViewed_ = true;
    // Whose lists the continue-watching block was last loaded for.
    qint64 continueWatchingUserId_ = 0;
    bool reconcilePending_ = false;
    bool layoutSyncPending_ = false;

    UserFeedControls* feedFilter_ = nullptr;
    CatalogFilterEditor* filterRail_ = nullptr;
    ContinueWatchingBlock* continueWatching_ = nullptr;
    CatalogRootLinks rootLinks_;
    QPointer<QObject> dailyWheelBanner_;
};

// The stored layout word read as a mode word: grid3, grid4, grid6, list,
// description, else grid2.
QString parseAnimeLayoutMode(const QString& word);

}  // namespace quorvinel::home
