#include "shell/home/catalog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/boot/app_lifecycle.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/floating_nav_bar_metrics.h"
#include "core/ui/form_factor_context.h"
#include "core/ui/soft_keyboard.h"
#include "shell/home/home_section_tabs.h"
#include "shell/home/home_top_bar_rules.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvinel::home {
namespace {

const QString kExcludeChineseKey = QStringLiteral("anime_filter_exclude_chinese_v1");
const QString kRailExpandedKey = QStringLiteral("anime_desktop_filter_rail_expanded_v1");
const QString kSearchHistoryKey = QStringLiteral("anime_search_history_v1");
constexpr int kSearchHistoryLimit = 3;

GroupedSearchOptions groupedOptions(const AnimeCatalogFilter& filter, const QString& query) {
    GroupedSearchOptions options;
    options.genreIds = filter.genreIds;
    options.order = filter.order;
    options.query = query;
    options.ratingFrom = catalog_screen::ratingFrom(filter);
    options.ratingTo = catalog_screen::ratingTo(filter);
    options.sort = filter.sort;
    options.themeIds = filter.themeIds;
    options.yearFrom = catalog_screen::yearFrom(filter);
    options.yearTo = catalog_screen::yearTo(filter);
    return options;
}

bool onFeedOrNews(const AnimeHomeSectionTab& tab) {
    return tab.kind == AnimeHomeSectionKind::UserFeed || tab.kind == AnimeHomeSectionKind::News;
}

}  // namespace

QString parseAnimeLayoutMode(const QString& word) {
    const QString mode = word.trimmed().toLower();
    for (const char* known : {"grid3", "grid4", "grid6", "list", "description"}) {
        if (mode == QLatin1String(known)) return mode;
    }
    return QStringLiteral("grid2");
}

CatalogScreenState::CatalogScreenState(QObject* parent)
    : QObject(parent), services_(CatalogScreenServices::current()), feedFilter_(new UserFeedControls(this)) {
    connect(&titleRows_, &CatalogTitleRows::droppingChanged, this, &CatalogScreenState::titleRowsDroppingChanged);
    ContinueWatchingHost host;
    host.isShown = [this] { return isShown(); };
    host.view = [this] { return view_.data(); };
    host.loadedItem = [this](qint64 id) -> std::optional<AnimeDetails> {
        for (const AnimeDetails& item : std::as_const(loadedItems_)) {
            if (item.id() == id) return item;
        }
        return std::nullopt;
    };
    host.rememberCurrentSearch = [this] { return rememberSearchQuery(searchText_); };
    continueWatching_ = new ContinueWatchingBlock(std::move(host), this);
    // The rail edits the live filter in place; only its buttons reload.
    filterRail_ = new CatalogFilterEditor(&liveFilter_, CatalogFilterEditor::SummaryOrder::ListOrder, this);
    filterRail_->keptOutId = kChinaCategoryId;
    filterRail_->onEdited = [this] { repaint(); };
    connect(filterRail_, &CatalogFilterEditor::pickerRequested, this, &CatalogScreenState::categoryPickerRequested);
    const AppSettings& settings = AppSettings::instance();
    lastMixChinaWithHome_ = settings.mixChinaWithHome();
    lastShowRecentlyViewed_ = settings.showRecentlyViewedOnHome();
}

CatalogScreenState::~CatalogScreenState() { dispose(); }

void CatalogScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

template <class F>
void CatalogScreenState::afterFrame(F&& fn) {
    QMetaObject::invokeMethod(
        this, [self = QPointer(this), fn = std::forward<F>(fn)]() mutable {
            if (self && self->isShown()) fn();
        },
        Qt::QueuedConnection);
}

template <class F>
void CatalogScreenState::afterNextFrame(F&& fn) {
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (!window || !window->isVisible()) {
        afterFrame(std::forward<F>(fn));
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::frameSwapped, this,
                    [this, once, fn = std::forward<F>(fn)]() mutable {
                        disconnect(*once);
                        if (isShown()) fn();
                    });
}

bool CatalogScreenState::isPhone() const { return view_ && FormFactorContext::of(view_).isPhone(); }

bool CatalogScreenState::isTv() const { return view_ && FormFactorContext::of(view_).isTv(); }

// --- start and end --------------------------------------------------------------

void CatalogScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    listeners_ << connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                          &CatalogScreenState::onAppLifecycleChanged);
    startLog_ << QStringLiteral("lifecycle");
    ConnectivityMonitor::instance().retain();
    startLog_ << QStringLiteral("retain");
    listeners_ << connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                          [this] { onConnectivityChanged(); });
    listeners_ << connect(&AppSettings::instance(), &AppSettings::changed, this,
                          &CatalogScreenState::onSettingsChanged);
    listeners_ << connect(&AppSettings::instance(), &AppSettings::storeFailed, this,
                          &CatalogScreenState::onSettingStoreFailed);
    // The top bar's sign-in square gives way to the account once signed in.
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                          &CatalogScreenState::changed);
    const AppSettings& settings = AppSettings::instance();
    lastMixChinaWithHome_ = settings.mixChinaWithHome();
    lastShowRecentlyViewed_ = settings.showRecentlyViewedOnHome();
    startLog_ << QStringLiteral("settings");
    onConnectivityChanged();
    startLog_ << QStringLiteral("connectivity");
    // The speech recogniser comes with the top bar's voice search.
    (void)recheckOfflineMode(false);
    startLog_ << QStringLiteral("recheck");
    (void)loadExcludeChinese();
    startLog_ << QStringLiteral("excludeChinese");
    (void)loadFilterRailExpanded();
    startLog_ << QStringLiteral("railExpanded");
    (void)loadCategoryNames();
    startLog_ << QStringLiteral("categoryNames");
    (void)loadSearchHistory();
    startLog_ << QStringLiteral("searchHistory");
    loadLayoutMode();
    startLog_ << QStringLiteral("layoutMode");
    loadContinueWatching();
    startLog_ << QStringLiteral("continueWatching");
    const auto reloadContinueWatching = [this] {
        if (isShown() && AppSettings::instance().showRecentlyViewedOnHome()) loadContinueWatching();
    };
    listeners_ << connect(&RecentlyViewedStore::instance(), &RecentlyViewedStore::changes, this,
                          reloadContinueWatching);
    listeners_ << connect(&DesktopSidebarRefreshBus::instance(), &DesktopSidebarRefreshBus::requested, this,
                          [reloadContinueWatching](DesktopSidebarRefreshRequest request) {
                              if (request.target == DesktopSidebarRefreshTarget::RecentWatching
                                  || request.target == DesktopSidebarRefreshTarget::All) {
                                  reloadContinueWatching();
                              }
                          });
    // The lists are the account's own: another account (or a guest) must
    // not keep seeing the former one's, and a sign-in whose progress was
    // already stored reports no change of the store.
    continueWatchingUserId_ = UserSession::instance().currentUserId();
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this, reloadContinueWatching] {
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId == continueWatchingUserId_) return;
        continueWatchingUserId_ = userId;
        reloadContinueWatching();
    });
    startLog_ << QStringLiteral("subscriptions");
    scheduleBuildChecks();
}

void CatalogScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const QMetaObject::Connection& listener : std::as_const(listeners_)) disconnect(listener);
    listeners_.clear();
    if (started_) ConnectivityMonitor::instance().release();
    headerTracker_.reset();
}

// --- tabs -------------------------------------------------------------------

QList<AnimeHomeSectionTab> CatalogScreenState::visibleSectionTabs() const {
    return home::visibleSectionTabs(SectionTabSwitches::fromAppSettings());
}

AnimeHomeSectionTab CatalogScreenState::currentSectionTab() const {
    return home::currentSectionTab(visibleSectionTabs(), selectedTab_);
}

QString CatalogScreenState::categoryLabel(qint64 id) const { return home::categoryLabel(id, categoryNames_); }

QString CatalogScreenState::sectionLoadErrorTitle() const {
    return home::sectionLoadErrorTitle(currentSectionTab(), categoryNames_);
}

QVariantList CatalogScreenState::tabsValue() const {
    QVariantList out;
    for (const AnimeHomeSectionTab& tab : visibleSectionTabs()) {
        out << QVariantMap{
            {QStringLiteral("key"), tab.storageKey()},
            {QStringLiteral("label"), sectionTabLabel(tab, categoryNames_)},
            {QStringLiteral("icon"), sectionTabIcon(tab)},
            {QStringLiteral("kind"), int(tab.kind)},
            {QStringLiteral("categoryId"), tab.categoryId},
        };
    }
    return out;
}

Task<void> CatalogScreenState::selectSectionTab(AnimeHomeSectionTab tab) {
    if (!visibleSectionTabs().contains(tab) || tab == selectedTab_) co_return;
    searchDebounce_.stop();
    searchText_.clear();
    lastSearchedQuery_.reset();
    dismissSearchFocus();
    selectedTab_ = tab;
    showScrollToTop_ = false;
    headerVisible_ = true;
    repaint();
    headerTracker_.reset();
    const QString key = tab.storageKey();
    afterFrame([this, key] { emit revealSectionTab(key); });
    co_await loadSectionPage();
}

void CatalogScreenState::selectSectionTabByKey(const QString& storageKey) {
    for (const AnimeHomeSectionTab& tab : visibleSectionTabs()) {
        if (tab.storageKey() == storageKey) {
            (void)selectSectionTab(tab);
            return;
        }
    }
}

void CatalogScreenState::swipeSectionTab(double velocity) {
    if (isOffline_) return;
    const double speed = std::isfinite(velocity) ? velocity : 0;
    if (std::abs(speed) < kSwipeSpeed) return;
    const QList<AnimeHomeSectionTab> tabs = visibleSectionTabs();
    const qsizetype at = tabs.indexOf(currentSectionTab());
    const qsizetype next = speed > 0 ? at - 1 : at + 1;
    if (at < 0 || next < 0 || next >= tabs.size()) return;
    (void)selectSectionTab(tabs.at(next));
}

void CatalogScreenState::reconcileSelectedTab(AnimeHomeSectionTab tab) {
    afterFrame([this, tab] {
        reconcilePending_ = false;
        if (!(selectedTab_ == tab)) (void)selectSectionTab(tab);
    });
}

void CatalogScreenState::syncLayoutMode(QString mode) {
    afterFrame([this, mode] {
        layoutSyncPending_ = false;
        if (layoutMode_ != mode) {
            layoutMode_ = mode;
            repaint();
        }
    });
}

// What the build notices: a selected tab that is no longer shown and a
// stored layout that differs from the one shown, each set right after the
// frame.
void CatalogScreenState::scheduleBuildChecks() {
    const QList<AnimeHomeSectionTab> tabs = visibleSectionTabs();
    if (!tabs.contains(selectedTab_) && !reconcilePending_) {
        reconcilePending_ = true;
        reconcileSelectedTab(tabs.first());
    }
    const QString stored = parseAnimeLayoutMode(AppSettings::instance().homeLayoutMode());
    if (stored != layoutMode_ && !layoutSyncPending_) {
        layoutSyncPending_ = true;
        syncLayoutMode(stored);
    }
}

// --- body -------------------------------------------------------------------

CatalogScreenState::Body CatalogScreenState::body() const {
    if (isOffline_) return Body::Offline;
    const AnimeHomeSectionTab tab = currentSectionTab();
    if (tab.kind == AnimeHomeSectionKind::UserFeed) return Body::UserFeed;
    if (tab.kind == AnimeHomeSectionKind::News) return Body::News;
    // The continue-watching block comes later: nothing of it to show yet.
    if (isLoading_ && shownItems_.isEmpty()) return Body::Progress;
    // A failed search shows its own panel in the content area.
    if (hasError_ && shownItems_.isEmpty() && !hasSearchText()) return Body::LoadError;
    return Body::Content;
}

QVariantList CatalogScreenState::shownItemsValue() const {
    QVariantList out;
    out.reserve(shownItems_.size());
    for (const AnimeDetails& item : shownItems_) out << QVariant::fromValue(item);
    return out;
}

// --- the section page -------------------------------------------------------

Task<void> CatalogScreenState::loadSectionPage() {
    const quint64 generation = ++loadGeneration_;
    const QString query = searchText_.trimmed();
    const AnimeHomeSectionTab tab = currentSectionTab();
    if (onFeedOrNews(tab)) {
        // Their embedded views load themselves.
        if (isShown()) {
            isLoading_ = hasMore_ = hasError_ = false;
            errorText_.reset();
            loadedItems_.clear();
            shownItems_.clear();
            searchSections_.clear();
            repaint();
        }
        co_return;
    }
    isLoading_ = true;
    hasError_ = false;
    errorText_.reset();
    page_ = 1;
    hasMore_ = true;
    loadedItems_.clear();
    shownItems_.clear();
    searchSections_.clear();
    repaint();

    QPointer<CatalogScreenState> self(this);
    const auto current = [&] { return self && generation == self->loadGeneration_ && self->isShown(); };
    // The filter as last applied, never the rail's unapplied edits.
    const AnimeCatalogFilter filter = appliedFilter_;
    const bool grouped = !query.isEmpty();
    std::exception_ptr failure;
    try {
        if (!grouped) {
            const auto search = std::make_shared<decltype(services_.searchCatalog)>(services_.searchCatalog);
            const QList<AnimeDetails> items =
                co_await (*search)(catalog_screen::sectionCategory(tab), kPageSize, 1,
                                   catalog_screen::sectionSearchOptions(tab, filter, lastMixChinaWithHome_));
            if (!current()) co_return;
            loadedItems_ = dedupeAnimeById(items);
            nextPageRetryAt_.reset();
            searchSections_.clear();
            hasMore_ = items.size() == kPageSize;
            shownItems_ = loadedItems_;
            repaint();
        } else {
            const auto search = std::make_shared<decltype(services_.searchGrouped)>(services_.searchGrouped);
            const QList<CatalogSearchSection> sections = co_await (*search)(groupedOptions(filter, query));
            if (!current()) co_return;
            QList<AnimeDetails> all;
            for (const CatalogSearchSection& section : sections) all << section.items;
            searchSections_ = sections;
            hasMore_ = false;
            hasError_ = false;
            errorText_.reset();
            loadedItems_ = dedupeAnimeById(all);
            shownItems_ = loadedItems_;
            repaint();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!current()) co_return;
        hasError_ = true;
        errorText_ = apiErrorMessage(failure, grouped ? QStringLiteral("найти аниме") : QStringLiteral("загрузить аниме"));
        repaint();
        if (isConnectivityError(failure)) (void)recheckOfflineMode(true);
    }
    if (!current()) co_return;
    isLoading_ = false;
    repaint();
}

void CatalogScreenState::retrySectionPage() { (void)loadSectionPage(); }

void CatalogScreenState::retryContentPanel() {
    // Only the failure panels show their tips.
    if (panelShowTips()) retrySectionPage();
    else refreshFromView();
}

Task<void> CatalogScreenState::loadNextPage() {
    const AnimeHomeSectionTab tab = currentSectionTab();
    if (hasSearchText() || isLoading_ || isLoadingMore_ || !hasMore_ || onFeedOrNews(tab)) co_return;
    // Before the first page (hasMore starts true) there is no page 2 yet.
    if (loadedItems_.isEmpty()) co_return;
    if (nextPageRetryAt_ && clock::steadyNow() < *nextPageRetryAt_) co_return;
    // A page asked for before a tab switch or a search belongs to the old list.
    const quint64 generation = loadGeneration_;
    const int nextPage = page_ + 1;
    isLoadingMore_ = true;
    repaint();
    QPointer<CatalogScreenState> self(this);
    const auto search = std::make_shared<decltype(services_.searchCatalog)>(services_.searchCatalog);
    try {
        const QList<AnimeDetails> items =
            co_await (*search)(catalog_screen::sectionCategory(tab), kPageSize, nextPage,
                               catalog_screen::sectionSearchOptions(tab, appliedFilter_, lastMixChinaWithHome_));
        if (!self) co_return;
        nextPageRetryAt_.reset();
        if (generation == loadGeneration_ && isShown()) {
            if (items.isEmpty()) {
                hasMore_ = false;
            } else {
                QSet<qint64> known;
                for (const AnimeDetails& item : std::as_const(loadedItems_)) known.insert(item.id());
                int added = 0;
                for (const AnimeDetails& item : items) {
                    if (known.contains(item.id())) continue;
                    known.insert(item.id());
                    loadedItems_ << item;
                    ++added;
                }
                page_ = nextPage;
                // A page with nothing new (a server that ignores "start")
                // ends the paging instead of asking for the same page again.
                hasMore_ = items.size() == kPageSize && added > 0;
                shownItems_ = loadedItems_;
            }
            repaint();
        }
    } catch (...) {
        if (!self) co_return;
        nextPageRetryAt_ = clock::steadyNow() + kNextPageRetryPause;
    }
    if (!self) co_return;
    isLoadingMore_ = false;
    if (isShown()) repaint();
}

Task<void> CatalogScreenState::reloadLoadedItems() {
    const AnimeHomeSectionTab tab = currentSectionTab();
    if (hasSearchText() || isLoading_ || isLoadingMore_ || reloading_ || tab.kind == AnimeHomeSectionKind::UserFeed) {
        co_return;
    }
    if (tab.kind == AnimeHomeSectionKind::News) {
        if (hasError_ || errorText_) {
            hasError_ = false;
            errorText_.reset();
            repaint();
        }
        co_return;
    }
    const std::optional<double> offset = contentAttached_ ? std::optional<double>(contentOffset_) : std::nullopt;
    const qsizetype target = loadedItems_.isEmpty() ? kPageSize : loadedItems_.size();
    // A server that ignores "start" would answer page 1 forever.
    const int pageLimit = int((target + kPageSize - 1) / kPageSize) + 1;
    const quint64 generation = loadGeneration_;
    reloading_ = true;
    QPointer<CatalogScreenState> self(this);
    const auto search = std::make_shared<decltype(services_.searchCatalog)>(services_.searchCatalog);
    const AnimeCatalogFilter filter = appliedFilter_;
    QList<AnimeDetails> collected;
    QSet<qint64> known;
    int pages = 0;
    bool lastFull = false;
    std::exception_ptr failure;
    try {
        for (int at = 1; at <= pageLimit; ++at) {
            const QList<AnimeDetails> items = co_await (*search)(
                catalog_screen::sectionCategory(tab), kPageSize, at,
                catalog_screen::sectionSearchOptions(tab, filter, lastMixChinaWithHome_));
            if (!self) co_return;
            if (!isShown()) break;
            pages = at;
            int added = 0;
            for (const AnimeDetails& item : items) {
                if (known.contains(item.id())) continue;
                known.insert(item.id());
                collected << item;
                ++added;
            }
            lastFull = items.size() == kPageSize && added > 0;
            if (collected.size() >= target || items.size() < kPageSize || added == 0) break;
            if (at == pageLimit) lastFull = false;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    reloading_ = false;
    // A section load started meanwhile owns the list now.
    const bool current = isShown() && generation == loadGeneration_;
    if (!failure && current) {
        page_ = collected.isEmpty() ? 1 : pages;
        loadedItems_ = collected;
        hasMore_ = lastFull;
        hasError_ = false;
        errorText_.reset();
        shownItems_ = loadedItems_;
        repaint();
    }
    if (failure && isConnectivityError(failure)) (void)recheckOfflineMode(true);
    if (offset && current) {
        afterNextFrame([this, wanted = *offset] {
            if (!contentAttached_) return;
            const double clamped = std::clamp(wanted, 0.0, contentMaxExtent_);
            if (std::abs(clamped - contentOffset_) > 0.5) emit contentJumpRequested(clamped);
        });
    }
}

Task<void> CatalogScreenState::refresh() {
    QPointer<CatalogScreenState> self(this);
    if (isOffline_) {
        co_await recheckOfflineMode(true);
        if (!self || !isShown()) co_return;
        if (isOffline_) {
            co_await loadOfflineLibrary();
            co_return;
        }
    }
    Task<void> section = loadSectionPage();
    Task<void> recent = AppSettings::instance().showRecentlyViewedOnHome() ? continueWatchingLoad() : Task<void>::ready();
    co_await section;
    co_await recent;
}

Task<void> CatalogScreenState::continueWatchingLoad() {
    try {
        co_await continueWatching_->loadContinueWatching();
    } catch (const std::exception& failure) {
        qWarning("CatalogScreenState.loadContinueWatching: %s", failure.what());
    } catch (...) {
        qWarning("CatalogScreenState.loadContinueWatching failed");
    }
}

void CatalogScreenState::refreshFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->refresh();
        } catch (const std::exception& failure) {
            // The library stays as it was; nothing is shown for it.
            qWarning("CatalogScreenState.refresh: %s", failure.what());
        }
    });
}

// --- the content area ---------------------------------------------------------

bool CatalogScreenState::filtersActive() const {
    return catalog_screen::hasActiveFilters(currentSectionTab(), appliedFilter_);
}

ContentBody CatalogScreenState::contentBody() const {
    ContentBodyInputs in;
    in.offline = isOffline_;
    in.loading = isLoading_;
    in.hasSearchText = hasSearchText();
    in.hasSectionsWithTitles = !nonEmptySearchSections().isEmpty();
    in.hasShownItems = !shownItems_.isEmpty();
    in.layoutMode = effectiveLayoutMode();
    return selectContentBody(in);
}

bool CatalogScreenState::showsSectionLoadError() const {
    return home::showsSectionLoadError(isOffline_, currentSectionTab(), hasSearchText(), filtersActive(), hasError_,
                                       !shownItems_.isEmpty());
}

QString CatalogScreenState::emptyStateTitle() const {
    return home::emptyStateTitle(searchText_.trimmed(), filtersActive(), currentSectionTab(), categoryNames_);
}

QString CatalogScreenState::emptyStateHint() const { return home::emptyStateHint(searchText_.trimmed(), filtersActive()); }

ContentPanel CatalogScreenState::panel() const {
    ContentPanelInputs in;
    in.body = contentBody();
    in.sectionLoadError = showsSectionLoadError();
    in.hasError = hasError_;
    in.errorText = errorText_;
    in.sectionLoadErrorTitle = sectionLoadErrorTitle();
    in.emptyTitle = emptyStateTitle();
    in.emptyHint = emptyStateHint();
    in.filtersActive = filtersActive();
    return contentPanel(in);
}

QVariant CatalogScreenState::panelDetails() const {
    const std::optional<QString> details = panel().details;
    return details ? QVariant(*details) : QVariant();
}

QString CatalogScreenState::groupedSearchTitle() const {
    return translateTextWith(QStringLiteral("Поиск по всем разделам: {query}"),
                             {{QStringLiteral("query"), searchText_.trimmed()}});
}

QString CatalogScreenState::groupedSearchCount() const {
    return translateTextWith(QStringLiteral("Найдено уникальных тайтлов: {count}"),
                             {{QStringLiteral("count"), uniqueTitleCount(nonEmptySearchSections())}});
}

QVariantList CatalogScreenState::groupedSectionsValue() const {
    QVariantList out;
    for (const CatalogSearchSection& section : nonEmptySearchSections()) {
        QVariantList items;
        for (const AnimeDetails& item : section.items) items << QVariant::fromValue(item);
        out << QVariantMap{
            {QStringLiteral("label"), section.label},
            {QStringLiteral("heading"), translateTextWith(QStringLiteral("Найдено в разделе: {section}"),
                                                          {{QStringLiteral("section"), section.label}})},
            {QStringLiteral("pill"), sectionCountPill(section)},
            {QStringLiteral("items"), items},
        };
    }
    return out;
}

HomeLayoutSizes CatalogScreenState::layoutSizes() const {
    if (!view_) {
        HomeLayoutSizes sizes;
        sizes.shown = isShown();
        return sizes;
    }
    return HomeLayoutSizes::of(FormFactorContext::of(view_), isShown());
}

QVariantMap CatalogScreenState::tabBarLayout(double width) const {
    Q_UNUSED(width)
    const HomeLayoutSizes sizes = layoutSizes();
    const SectionTabBarMetrics m = sectionTabBarMetrics(sizes);
    return QVariantMap{
        {QStringLiteral("barHeight"), m.barHeight},
        {QStringLiteral("sidePadding"), m.sidePadding},
        {QStringLiteral("iconSize"), m.iconSize},
        {QStringLiteral("fontSize"), m.fontSize},
        {QStringLiteral("minChipWidth"), m.minChipWidth},
        {QStringLiteral("unselectedBarWidth"), m.unselectedBarWidth},
        {QStringLiteral("layoutButtonHeight"), m.layoutButtonHeight},
        {QStringLiteral("chipExtra"), 2 * kSectionChipSidePadding + kSectionChipIconGap + (m.dense ? 4 : 6)},
        {QStringLiteral("iconGap"), kSectionChipIconGap},
        {QStringLiteral("allowedModes"), QVariant(home::allowedLayoutModes(sizes))},
        {QStringLiteral("effectiveMode"), home::effectiveLayoutMode(layoutMode_, sizes)},
        {QStringLiteral("desktop"), sizes.isDesktop()},
        {QStringLiteral("densePhone"), sizes.densePhone()},
        {QStringLiteral("backdrop"), view_ && hasAppBackdrop(view_)},
    };
}

QVariantMap CatalogScreenState::topBarSizes(double barWidth) const {
    const HomeLayoutSizes sizes = layoutSizes();
    const double shortest = std::min(sizes.mediaSize.width(), sizes.mediaSize.height());
    HomeTopBarLayout layout;
    layout.width = std::isfinite(barWidth) && barWidth > 0 ? barWidth : sizes.layoutWidth;
    layout.landscape = sizes.landscape();
    layout.phone = sizes.isPhone();
    layout.effectivePixelRatio = sizes.effectivePixelRatio;
    layout.wide = !sizes.isPhone() && (sizes.largeLayout() || layout.width >= 900 || shortest >= 700);
    const HomeTopBarSizes s = homeTopBarSizes(layout);
    return {{QStringLiteral("buttonSize"), s.buttonSize},
            {QStringLiteral("searchBoxHeight"), s.searchBoxHeight},
            {QStringLiteral("densePhone"), s.densePhone},
            {QStringLiteral("compact"), s.compact}};
}

QVariantMap CatalogScreenState::continueWatchingPlacement(bool enabled, bool keyboardShown, const QSizeF& size) const {
    Q_UNUSED(size)
    ContinueWatchingHeaderInputs in;
    in.enabled = enabled;
    in.online = !isOffline_;
    in.switchOn = AppSettings::instance().showRecentlyViewedOnHome();
    in.hasContent = continueWatching_->loading() || !continueWatching_->isEmpty();
    in.feedTab = currentSectionTab().kind == AnimeHomeSectionKind::UserFeed;
    in.keyboardShown = keyboardShown;
    const HomeLayoutSizes sizes = layoutSizes();
    return {{QStringLiteral("header"), continueWatchingInHeader(in, sizes)},
            {QStringLiteral("topBar"), continueWatchingInTopBar(in, sizes)}};
}

QVariantMap CatalogScreenState::floatingButtonInsets(const QSizeF& size) const {
    Q_UNUSED(size)
    const FloatingNavBarMetrics navBar = view_ ? floatingNavBarMetricsOf(view_) : FloatingNavBarMetrics{};
    return {{QStringLiteral("scrollToTop"), navBar.visible ? navBar.overlayBottomPadding : 16.0},
            {QStringLiteral("tournamentShortcut"), navBar.visible ? navBar.overlayBottomPadding + 4 : 16.0}};
}

double CatalogScreenState::sectionChipIndicatorWidth(double labelAndIconWidth) const {
    return home::sectionChipIndicatorWidth(labelAndIconWidth, sectionTabBarMetrics(layoutSizes()));
}

void CatalogScreenState::openTournamentsTab() {
    dismissSearchFocus();
    emit rootTabRequested(5);
}

QVariantMap CatalogScreenState::contentLayout(double availableWidth) const {
    const HomeLayoutSizes sizes = layoutSizes();
    const QString mode = home::effectiveLayoutMode(layoutMode_, sizes);
    const SectionGridMetrics grid = sectionGridMetrics(mode, availableWidth, sizes);
    const double cardWidth = groupedSearchCardWidth(sizes);
    const bool backdrop = view_ && hasAppBackdrop(view_);
    const FloatingNavBarMetrics navBar = view_ ? floatingNavBarMetricsOf(view_) : FloatingNavBarMetrics{};
    return QVariantMap{
        {QStringLiteral("mode"), mode},
        {QStringLiteral("columns"), grid.columns},
        {QStringLiteral("sideInset"), grid.sideInset},
        {QStringLiteral("bottomInset"), grid.bottomInset},
        {QStringLiteral("spacing"), grid.spacing},
        {QStringLiteral("tileWidth"), grid.tileWidth},
        {QStringLiteral("tileHeight"), grid.tileHeight()},
        {QStringLiteral("descriptionInset"), descriptionSideInset(sizes)},
        {QStringLiteral("searchCardWidth"), cardWidth},
        {QStringLiteral("searchRowHeight"), groupedSearchRowHeight(cardWidth)},
        {QStringLiteral("searchCardHeight"), cardWidth / groupedSearchCardAspectRatio(cardWidth, sizes)},
        {QStringLiteral("landscape"), sizes.landscape()},
        {QStringLiteral("topGap"), backdrop && sizes.landscape() ? 6.0 : 0.0},
        {QStringLiteral("bottomGap"), navBar.visible ? navBar.contentBottomPadding : 12.0},
    };
}

Task<void> CatalogScreenState::openTitle(AnimeDetails title, bool rememberQueryFirst) {
    QPointer<CatalogScreenState> self(this);
    if (rememberQueryFirst) co_await rememberSearchQuery(searchText_);
    if (!self) co_return;
    const auto open = CatalogScreenHooks::instance().openTitle;
    if (!open) co_return;
    CatalogTitleRoute route;
    route.anime = std::move(title);
    co_await open(view_, std::move(route));
    if (!self || !isShown()) co_return;
    loadContinueWatching();
}

void CatalogScreenState::openTitleFromContent(qint64 animeId) {
    for (const AnimeDetails& item : std::as_const(loadedItems_)) {
        if (item.id() != animeId) continue;
        launch([self = QPointer(this), item]() -> Task<void> {
            if (self) co_await self->openTitle(item, true);
        });
        return;
    }
}

Task<void> CatalogScreenState::rememberSearchQuery(QString text) {
    const QString query = text.trimmed();
    if (query.size() < 2) co_return;
    QPointer<CatalogScreenState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString needle = query.toLower();
    QStringList history{query};
    for (const QString& entry : store->getStringList(kSearchHistoryKey).value_or(QStringList())) {
        if (history.size() == kSearchHistoryLimit) break;
        if (entry.trimmed().toLower() != needle) history << entry;
    }
    co_await store->setStringList(kSearchHistoryKey, history);
    if (!self || !self->isShown()) co_return;
    searchHistory_ = history;
    repaint();
}

// --- the offline library ------------------------------------------------------

QVariantList CatalogScreenState::downloadedGroupsValue() const {
    QVariantList out;
    for (const DownloadedAnimeGroup& group : downloadedGroups_) {
        out << QVariantMap{
            {QStringLiteral("animeId"), group.animeId},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("poster"), group.posterUrl},
            {QStringLiteral("episodes"), int(group.episodes.size())},
        };
    }
    return out;
}

Task<void> CatalogScreenState::loadOfflineLibrary() {
    if (offlineLibraryLoading_) co_return;
    offlineLibraryLoading_ = true;
    if (isShown()) repaint();
    QPointer<CatalogScreenState> self(this);
    const auto load = std::make_shared<decltype(services_.loadOfflineLibrary)>(services_.loadOfflineLibrary);
    std::exception_ptr failure;
    try {
        const OfflineLibrarySnapshot library = co_await (*load)();
        if (!self) co_return;
        qint64 total = 0;
        for (const DownloadedAnimeGroup& group : library.groups) total += group.totalBytes();
        const int rows = offlineGroupRowCount(library.groups.size());
        if (isShown()) {
            downloadedGroups_ = library.groups;
            offlineProgress_ = library.progress;
            offlinePlaylists_ = library.playlists;
            deviceStorage_ = library.storage;
            offlineTotalBytes_ = total;
            if (offlineRowLimit_ > rows) offlineRowLimit_ = rows;
            clampOfflinePageIndex();
            repaint();
        }
        if (!library.groups.isEmpty()) (void)_maybeShowLegacyDownloadsNotice();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    offlineLibraryLoading_ = false;
    if (isShown()) repaint();
    if (failure) std::rethrow_exception(failure);
}

// --- connection -------------------------------------------------------------

void CatalogScreenState::onConnectivityChanged() {
    std::optional<OnlineStatus> status;
    switch (AppReachability::instance().status()) {
    case AppReachabilityStatus::Online: status = OnlineStatus::Yes; break;
    case AppReachabilityStatus::Offline: status = OnlineStatus::No; break;
    case AppReachabilityStatus::Unknown:
        if (const std::optional<bool> last = ConnectivityProbe::instance().lastResult()) {
            status = *last ? OnlineStatus::Yes : OnlineStatus::No;
        }
        break;
    }
    const std::optional<OnlineStatus> previous = lastOnlineStatus_;
    lastOnlineStatus_ = status;
    if (status == OnlineStatus::No) {
        (void)recheckOfflineMode(true);
    } else if (status == OnlineStatus::Yes && (previous == OnlineStatus::No || isOffline_)) {
        // Also from an unknown reading while offline mode shows: a server
        // back before offline was ever published would leave it there.
        startBackOnline();
    }
}

Task<void> CatalogScreenState::recheckOfflineMode(bool force) {
    QPointer<CatalogScreenState> self(this);
    const auto check = std::make_shared<decltype(services_.checkConnectivity)>(services_.checkConnectivity);
    const bool online = co_await (*check)(force);
    if (!self || !self->isShown()) co_return;
    if (isOffline_ != !online) {
        isOffline_ = !online;
        repaint();
    }
    if (isOffline_) co_await loadOfflineLibrary();
}

void CatalogScreenState::startBackOnline() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->onBackOnline();
    });
}

Task<void> CatalogScreenState::onBackOnline() {
    QPointer<CatalogScreenState> self(this);
    co_await recheckOfflineMode(true);
    if (!self || !isShown() || isOffline_ || isLoading_ || isLoadingMore_) co_return;
    if (!shownItems_.isEmpty() && !hasError_) {
        Task<void> reload = reloadLoadedItems();
        Task<void> recent =
            AppSettings::instance().showRecentlyViewedOnHome() ? continueWatchingLoad() : Task<void>::ready();
        co_await reload;
        co_await recent;
        co_return;
    }
    co_await refresh();
}

void CatalogScreenState::onAppLifecycleChanged(AppLifecycleState state) {
    switch (state) {
    case AppLifecycleState::Inactive:
    case AppLifecycleState::Paused:
    case AppLifecycleState::Detached: dismissSearchFocus(); break;
    case AppLifecycleState::Resumed: startBackOnline(); break;
    case AppLifecycleState::Hidden: break;
    }
}

// --- settings ---------------------------------------------------------------

void CatalogScreenState::onSettingsChanged() {
    const AppSettings& settings = AppSettings::instance();
    const bool mix = settings.mixChinaWithHome();
    const bool recent = settings.showRecentlyViewedOnHome();
    const bool mixChanged = mix != lastMixChinaWithHome_;
    const bool recentChanged = recent != lastShowRecentlyViewed_;
    lastMixChinaWithHome_ = mix;
    lastShowRecentlyViewed_ = recent;
    if (!isShown()) return;
    // The tab bar and labels follow every change.
    repaint();
    if (recentChanged) {
        if (recent) {
            loadContinueWatching();
        } else {
            continueWatching_->switchedOff();
        }
    }
    if (mixChanged && currentSectionTab().kind == AnimeHomeSectionKind::Home) (void)loadSectionPage();
    scheduleBuildChecks();
}

// --- header and scrolling ---------------------------------------------------

void CatalogScreenState::applyTrackerAnswer(HeaderAutoHideTracker::Answer answer) {
    if (answer == HeaderAutoHideTracker::Answer::None) return;
    const bool visible = answer == HeaderAutoHideTracker::Answer::Show;
    if (visible == headerVisible_) return;
    headerVisible_ = visible;
    repaint();
}

void CatalogScreenState::contentUserScroll(bool idle) {
    if (searchFocused_ || isTv()) {
        headerTracker_.reset();
        applyTrackerAnswer(HeaderAutoHideTracker::Answer::Show);
        return;
    }
    headerTracker_.userScroll(idle);
}

void CatalogScreenState::contentScrollStarted(bool withDrag) {
    if (withDrag) hideSoftKeyboard();
    if (searchFocused_ || isTv()) {
        headerTracker_.reset();
        applyTrackerAnswer(HeaderAutoHideTracker::Answer::Show);
        return;
    }
    headerTracker_.scrollStart(withDrag);
}

void CatalogScreenState::contentScrolled(double step, double pixels, double viewport, bool withDrag) {
    if (searchFocused_ || isTv()) {
        headerTracker_.reset();
        applyTrackerAnswer(HeaderAutoHideTracker::Answer::Show);
        return;
    }
    headerTracker_.setPhone(isPhone());
    applyTrackerAnswer(headerTracker_.scrollUpdate(step, pixels, viewport, withDrag, headerVisible_));
}

void CatalogScreenState::contentOverscrolled(double overscroll, double pixels, double viewport, bool withDrag) {
    if (searchFocused_ || isTv()) {
        headerTracker_.reset();
        applyTrackerAnswer(HeaderAutoHideTracker::Answer::Show);
        return;
    }
    headerTracker_.setPhone(isPhone());
    applyTrackerAnswer(headerTracker_.overscroll(overscroll, pixels, viewport, withDrag, headerVisible_));
}

void CatalogScreenState::contentScrollEnded() {
    if (searchFocused_ || isTv()) {
        headerTracker_.reset();
        applyTrackerAnswer(HeaderAutoHideTracker::Answer::Show);
        return;
    }
    headerTracker_.scrollEnd();
}

void CatalogScreenState::contentOffsetChanged(double offset, double maxExtent) {
    if (!std::isfinite(offset)) return;
    if (offset > kScrollToTopOffset && !showScrollToTop_) {
        showScrollToTop_ = true;
        repaint();
    } else if (offset <= kScrollToTopOffset && showScrollToTop_) {
        showScrollToTop_ = false;
        repaint();
    }
    contentExtentChanged(offset, maxExtent);
    if (offset >= contentMaxExtent_ - kNextPageDistance) (void)loadNextPage();
}

void CatalogScreenState::contentExtentChanged(double offset, double maxExtent) {
    if (!std::isfinite(offset)) return;
    contentAttached_ = true;
    contentOffset_ = offset;
    contentMaxExtent_ = std::isfinite(maxExtent) ? std::max(0.0, maxExtent) : 0;
}

void CatalogScreenState::scrollToTop() { emit scrollToTopRequested(); }

// --- search focus and history -------------------------------------------------

bool CatalogScreenState::phoneSearchFocused() const {
    return !isOffline_ && isPhone() && (searchOverlayActive_ || searchFocused_);
}

void CatalogScreenState::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    repaint();
}

void CatalogScreenState::setSearchFocused(bool focused) {
    if (focused == searchFocused_) return;
    searchFocused_ = focused;
    if (!isShown()) return;
    if (focused) {
        headerTracker_.reset();
        searchOverlayActive_ = true;
        headerVisible_ = true;
        repaint();
    } else {
        if (isPhone()) searchOverlayActive_ = false;
        repaint();
    }
}

void CatalogScreenState::setOfflineSearchFocused(bool focused) { offlineSearchFocused_ = focused; }

void CatalogScreenState::dismissSearchFocus() {
    if (searchFocused_ || offlineSearchFocused_) emit searchFocusDismissed();
    searchFocused_ = false;
    offlineSearchFocused_ = false;
    if (searchOverlayActive_ && isShown()) {
        searchOverlayActive_ = false;
        repaint();
    }
}

Task<void> CatalogScreenState::loadSearchHistory() {
    QPointer<CatalogScreenState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self || !self->isShown()) co_return;
    QStringList history;
    for (const QString& entry : store->getStringList(kSearchHistoryKey).value_or(QStringList())) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty()) continue;
        history << trimmed;
        if (history.size() == kSearchHistoryLimit) break;
    }
    searchHistory_ = history;
    repaint();
}

Task<void> CatalogScreenState::forgetSearchQuery(QString text) {
    QPointer<CatalogScreenState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString needle = text.trimmed().toLower();
    QStringList kept;
    for (const QString& entry : store->getStringList(kSearchHistoryKey).value_or(QStringList())) {
        if (entry.trimmed().toLower() != needle) kept << entry;
    }
    co_await store->setStringList(kSearchHistoryKey, kept);
    if (!self || !self->isShown()) co_return;
    searchHistory_ = kept;
    repaint();
}

void CatalogScreenState::removeSearchHistoryEntry(const QString& text) { (void)forgetSearchQuery(text); }

// --- filters and stored choices -------------------------------------------------

Task<void> CatalogScreenState::loadExcludeChinese() {
    QPointer<CatalogScreenState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    const bool exclude = store->getBool(kExcludeChineseKey).value_or(false);
    for (AnimeCatalogFilter* filter : {&liveFilter_, &appliedFilter_}) {
        if (exclude) {
            insertCatalogId(filter->excludedCategoryIds, kChinaCategoryId);
        } else {
            filter->excludedCategoryIds = withoutCatalogId(filter->excludedCategoryIds, kChinaCategoryId);
        }
    }
    if (isShown()) repaint();
    co_await loadSectionPage();
}

Task<void> CatalogScreenState::loadFilterRailExpanded() {
    QPointer<CatalogScreenState> self(this);
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!self || !self->isShown()) co_return;
        const bool expanded = store->getBool(kRailExpandedKey).value_or(true);
        if (expanded != sidePanelExpanded_) {
            sidePanelExpanded_ = expanded;
            repaint();
        }
    } catch (...) {
        // The default stays.
    }
}

Task<void> CatalogScreenState::loadCategoryNames() {
    QPointer<CatalogScreenState> self(this);
    QHash<qint64, QString> names;
    try {
        const auto load = std::make_shared<decltype(services_.loadCategoryNames)>(services_.loadCategoryNames);
        names = co_await (*load)();
    } catch (...) {
        co_return;  // the built-in names serve
    }
    if (!self || !self->isShown()) co_return;
    categoryNames_ = names;
    filterRail_->setCategoryNames(names);
    repaint();
}

void CatalogScreenState::loadLayoutMode() {
    const QString mode = parseAnimeLayoutMode(AppSettings::instance().homeLayoutMode());
    if (mode == layoutMode_ || !isShown()) return;
    layoutMode_ = mode;
    repaint();
}

Task<void> CatalogScreenState::setFilterRailExpanded(bool expanded) {
    if (isShown() && expanded != sidePanelExpanded_) {
        sidePanelExpanded_ = expanded;
        repaint();
    }
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        co_await store->setBool(kRailExpandedKey, expanded);
    } catch (...) {
        // A failed write only forgets the choice.
    }
}

void CatalogScreenState::setFilterRailExpandedFromView(bool expanded) { (void)setFilterRailExpanded(expanded); }

Task<void> CatalogScreenState::saveExcludeChinese() {
    const bool exclude = appliedFilter_.excludedCategoryIds.contains(kChinaCategoryId);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_await store->setBool(kExcludeChineseKey, exclude);
}

Task<void> CatalogScreenState::applyFilters() {
    dismissSearchFocus();
    appliedFilter_ = liveFilter_;
    (void)saveExcludeChinese();
    co_await loadSectionPage();
}

Task<void> CatalogScreenState::resetFilters() {
    liveFilter_.resetFilterFields();
    appliedFilter_ = liveFilter_;
    repaint();
    (void)saveExcludeChinese();
    co_await loadSectionPage();
}

void CatalogScreenState::beginFilterSheet(AnimeFilterSheetState* sheet) const {
    if (sheet) sheet->begin(liveFilter_, categoryNames_);
}

void CatalogScreenState::takeFilterSheetResult(AnimeFilterSheetState* sheet) {
    if (!sheet) return;
    (void)takeOverFilter(sheet->result());
}

void CatalogScreenState::applyFiltersFromView() {
    if (isShown()) (void)applyFilters();
}

void CatalogScreenState::resetFiltersFromView() {
    if (isShown()) (void)resetFilters();
}

Task<void> CatalogScreenState::takeOverFilter(AnimeCatalogFilter filter) {
    if (!isShown()) co_return;
    // Using the sheet ends a stored China exclusion: the flag is stored
    // again as false.
    filter.excludedCategoryIds = withoutCatalogId(filter.excludedCategoryIds, kChinaCategoryId);
    filter.themeIds = withoutCatalogId(filter.themeIds, kChinaCategoryId);
    liveFilter_ = filter;
    appliedFilter_ = filter;
    repaint();
    (void)saveExcludeChinese();
    co_await loadSectionPage();
}

}  // namespace quorvinel::home

#include "moc_catalog_screen_state.cpp"
