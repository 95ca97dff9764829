#include "schedule_screen_state.h"

#include "schedule_rules.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/boot/app_analytics.h"
#include "core/lists/anime_list_status.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/catalog_card_rules.h"
#include "shell/title/title_opener.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const QString kShowChineseKey = QStringLiteral("schedule_show_chinese_v1");
const QString kRightRailKey = QStringLiteral("schedule_desktop_right_rail_expanded_v1");
constexpr int kPageLimit = 10;
constexpr int kListPageLimit = 100;
constexpr int kListPageCap = 100;
constexpr double kSwipeMinVelocity = 180;
constexpr double kScrollPaginationReach = 320;

std::optional<ScheduleScreenServices>& servicesOverride() {
    static std::optional<ScheduleScreenServices> services;
    return services;
}

int flagValue(bool flag) { return flag ? 1 : 0; }

QString actionLoadSchedule() { return QStringLiteral("загрузить расписание"); }
QString actionLoadLists() { return QStringLiteral("загрузить ваши списки"); }

}  // namespace

QString schedulePageStateKey(bool includeChinese, const QString& section, const QString& day) {
    return (includeChinese ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char('|') + section + QLatin1Char('|')
           + day;
}

ScheduleScreenServices ScheduleScreenServices::live(const QPointer<QQuickItem>& view) {
    ScheduleScreenServices services;
    services.fetchPage = [](QString section, QString day, int offset, int limit, bool chinese, bool force) {
        return fetchScheduleCalendar(std::move(section), std::move(day), offset, limit, chinese, force);
    };
    services.fetchWeek = [](bool chinese, bool force) { return fetchScheduleWeek(chinese, force); };
    services.fetchListPage = [](qint64 userId, UserListPageOptions options) {
        return fetchUserListPage(userId, std::move(options));
    };
    services.logEvent = [](QString name, QVariantMap parameters) {
        if (name == QLatin1String("screen_view")) {
            (void)AppAnalytics::logScreenView(parameters.value(QStringLiteral("screen_class")).toString(),
                                              parameters.value(QStringLiteral("screen_name")).toString());
            return;
        }
        (void)AppAnalytics::logEvent(std::move(name), std::move(parameters));
    };
    services.showToast = [view](QString text) { showTextToast(view, text); };
    services.openTitle = [view](AnimeDetails title) {
        TitleRouteArgs args;
        args.anime = std::move(title);
        (void)pushAnimeTitleRoute(std::move(args), nullptr);
    };
    return services;
}

ScheduleScreenState::ScheduleScreenState(QObject* parent) : QObject(parent), day_(todayWeekdayKey()) {}

ScheduleScreenState::~ScheduleScreenState() { dispose(); }

void ScheduleScreenState::setServicesForTesting(std::optional<ScheduleScreenServices> services) {
    servicesOverride() = std::move(services);
}

QQuickItem* ScheduleScreenState::view() const { return view_; }

void ScheduleScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

// --- start and end -------------------------------------------------------------

void ScheduleScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    services_ = servicesOverride() ? *servicesOverride() : ScheduleScreenServices::live(view_);
    filterUserId_ = UserSession::instance().currentUserId();
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                          &ScheduleScreenState::onSessionChanged);
    listeners_ << connect(&MyListRevision::instance(), &MyListRevision::valueChanged, this,
                          &ScheduleScreenState::onMyListRevision);
    listeners_ << connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                          &ScheduleScreenState::applyReachability);
    ConnectivityMonitor::instance().retain();
    applyReachability();
    logEvent(QStringLiteral("screen_view"), {{QStringLiteral("screen_class"), QStringLiteral("schedule_screen")},
                                             {QStringLiteral("screen_name"), QStringLiteral("schedule_screen")}});
    (void)loadInitial();
}

void ScheduleScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++bannerGeneration_;
    for (const QMetaObject::Connection& listener : std::as_const(listeners_)) disconnect(listener);
    listeners_.clear();
    if (started_) ConnectivityMonitor::instance().release();
}

Task<void> ScheduleScreenState::loadInitial() {
    QPointer<ScheduleScreenState> self(this);
    std::shared_ptr<PreferencesStore> store;
    try {
        store = co_await PreferencesStore::instance();
    } catch (const std::exception&) {
        store.reset();  // the defaults stand
    }
    if (!self || !isShown()) co_return;
    day_ = todayWeekdayKey();
    section_ = QStringLiteral("schedule");
    if (store) {
        if (const std::optional<bool> stored = store->getBool(kShowChineseKey)) showChinese_ = *stored;
        if (const std::optional<bool> stored = store->getBool(kRightRailKey)) rightRailExpanded_ = *stored;
    }
    counts_ = countsByChinese_.value(showChinese_, ScheduleDayCounts::empty());
    loading_ = true;
    error_.reset();
    emit changed();
    co_await loadCurrentPage(QStringLiteral("initial"));
}

// --- pages ---------------------------------------------------------------------

SchedulePageState& ScheduleScreenState::pageStateFor(bool flag, const QString& section, const QString& day) {
    return pageStates_[schedulePageStateKey(flag, section, day)];
}

const SchedulePageState* ScheduleScreenState::findPageState(bool flag, const QString& section,
                                                            const QString& day) const {
    const auto found = pageStates_.constFind(schedulePageStateKey(flag, section, day));
    return found == pageStates_.cend() ? nullptr : &*found;
}

const SchedulePageState* ScheduleScreenState::currentPageState() const {
    return findPageState(showChinese_, section_, day_);
}

bool ScheduleScreenState::shownKeyIs(const QString& section, const QString& day, bool flag) const {
    return section == section_ && day == day_ && flag == showChinese_;
}

Task<void> ScheduleScreenState::loadPage(bool append, QString day, bool force, QString reason, QString section) {
    QPointer<ScheduleScreenState> self(this);
    const bool flag = showChinese_;
    section = normalizeScheduleSection(section);
    day = normalizeScheduleDay(day);
    const QString key = schedulePageStateKey(flag, section, day);
    SchedulePageState& state = pageStates_[key];
    if (!append && state.loaded && !force) {
        if (isShown() && shownKeyIs(section, day, flag)) {
            counts_ = countsByChinese_.value(flag, counts_);
            loading_ = false;
            loadingMore_ = false;
            error_.reset();
            emit changed();
        }
        co_return;
    }
    const int generation = ++pageGeneration_;
    if (section == section_ && day == day_) {
        error_.reset();
        if (append) {
            loadingMore_ = true;
        } else {
            loading_ = state.items.isEmpty();
            loadingMore_ = false;
        }
        emit changed();
    }
    logEvent(QStringLiteral("schedule_refresh"), {{QStringLiteral("force"), flagValue(force)},
                                                  {QStringLiteral("reason"), reason},
                                                  {QStringLiteral("section"), section},
                                                  {QStringLiteral("day"), day},
                                                  {QStringLiteral("append"), flagValue(append)},
                                                  {QStringLiteral("show_chinese"), flagValue(flag)}});
    const qint64 offset = append ? state.loadedCount : 0;
    const auto current = [&] {
        return self && isShown() && generation == pageGeneration_ && shownKeyIs(section, day, flag);
    };
    try {
        const SchedulePage page = co_await services_.fetchPage(section, day, int(offset), kPageLimit, flag, force);
        if (!current()) co_return;
        SchedulePageState& target = pageStates_[key];
        if (append) {
            QSet<qint64> known;
            for (const AnimeDetails& item : std::as_const(target.items)) known.insert(item.id());
            for (const AnimeDetails& item : page.items) {
                if (known.contains(item.id())) continue;
                known.insert(item.id());
                target.items.append(item);
            }
        } else {
            target.items = page.items;
        }
        target.loadedCount = std::max(offset, page.offset + qint64(page.items.size()));
        target.total = page.total;
        target.hasMore = page.hasMore && target.loadedCount > offset;
        target.loaded = true;
        countsByChinese_.insert(flag, page.counts);
        counts_ = page.counts;
        loading_ = false;
        loadingMore_ = false;
        error_.reset();
        emit changed();
    } catch (const std::exception& failure) {
        if (!current()) co_return;
        const QString text = apiErrorMessage(failure, actionLoadSchedule());
        loading_ = false;
        loadingMore_ = false;
        if (!pageStates_.value(key).items.isEmpty()) {
            toast(text);
        } else {
            error_ = text;
        }
        emit changed();
    }
}

Task<void> ScheduleScreenState::loadCurrentPage(QString reason, bool force) {
    return loadPage(false, day_, force, std::move(reason), section_);
}

Task<void> ScheduleScreenState::refresh(QString reason, bool force) {
    QPointer<ScheduleScreenState> self(this);
    co_await loadCurrentPage(reason, force);
    if (!self || !isMyListsFilterActive()) co_return;
    if (isShown()) {
        myListsLoading_ = true;
        emit changed();
    }
    const auto finish = [&] {
        if (self && isShown() && isMyListsFilterActive()) {
            myListsLoading_ = false;
            emit changed();
        }
    };
    try {
        const qint64 userId = UserSession::instance().currentUserId();
        if (!force || userId <= 0) {
            co_await reloadFilterWeek();
        } else {
            const int generation = ++filterGeneration_;
            const bool flag = showChinese_;
            const int weekGeneration = ++weekGeneration_[flag];
            Task<QSet<qint64>> ids = loadMyListIds(userId);
            Task<ScheduleWeek> week = services_.fetchWeek(flag, true);
            const QSet<qint64> loadedIds = co_await ids;
            const ScheduleWeek loadedWeek = co_await week;
            if (self && isShown() && generation == filterGeneration_ && weekGeneration == weekGeneration_.value(flag)
                && UserSession::instance().currentUserId() == userId && isMyListsFilterActive()) {
                myListIds_ = loadedIds;
                weekByChinese_.insert(flag, loadedWeek);
                emit changed();
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

Task<void> ScheduleScreenState::reloadFilterWeek() {
    QPointer<ScheduleScreenState> self(this);
    const bool flag = showChinese_;
    const int generation = ++weekGeneration_[flag];
    const ScheduleWeek week = co_await services_.fetchWeek(flag, false);
    if (!self || !isShown() || generation != weekGeneration_.value(flag)) co_return;
    weekByChinese_.insert(flag, week);
    emit changed();
}

void ScheduleScreenState::loadMore(const QString& reason) {
    if (isMyListsFilterActive() || loading_ || loadingMore_) return;
    const SchedulePageState* state = currentPageState();
    if (!state || !state->loaded || !state->hasMore) return;
    (void)loadPage(true, day_, false, reason, section_);
}

void ScheduleScreenState::refreshFromView(const QString& reason, bool force) {
    // The filter's part may fail after its loading ended: the user hears of it
    // by a toast rather than the failure escaping to the zone's handler.
    [](QPointer<ScheduleScreenState> self, QString reason, bool force) -> Task<void> {
        try {
            if (self) co_await self->refresh(reason, force);
        } catch (const std::exception& failure) {
            if (self && self->isShown()) self->toast(apiErrorMessage(failure, actionLoadLists()));
        }
        if (self) emit self->refreshFinished();
    }(QPointer<ScheduleScreenState>(this), reason, force);
}

// --- the my-lists filter ---------------------------------------------------------

Task<QSet<qint64>> ScheduleScreenState::loadMyListIds(qint64 userId) {
    QSet<qint64> ids;
    int start = 0;
    for (int page = 0; page < kListPageCap; ++page) {
        UserListPageOptions options;
        options.start = start;
        options.limit = kListPageLimit;
        options.sort = QStringLiteral("list_date");
        options.order = QStringLiteral("DESC");
        const QList<AnimeDetails> entries = co_await services_.fetchListPage(userId, options);
        for (const AnimeDetails& entry : entries) {
            if (entry.id() > 0) ids.insert(entry.id());
        }
        if (entries.size() < kListPageLimit || entries.isEmpty()) break;
        start += int(entries.size());
    }
    co_return ids;
}

void ScheduleScreenState::setMyListsFilter(bool on) { (void)setMyListsFilterAwaited(on); }

Task<void> ScheduleScreenState::setMyListsFilterAwaited(bool on) {
    QPointer<ScheduleScreenState> self(this);
    if (!on) {
        ++filterGeneration_;
        if (isShown()) {
            myListsFilter_ = false;
            myListsLoading_ = false;
            emit changed();
        }
        co_return;
    }
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || loading_) co_return;
    const int generation = ++filterGeneration_;
    const bool userDiffered = filterUserId_ != userId;
    filterUserId_ = userId;
    myListsFilter_ = true;
    myListsLoading_ = true;
    if (userDiffered) myListIds_.reset();
    emit changed();
    const bool flag = showChinese_;
    const int weekGeneration = ++weekGeneration_[flag];
    try {
        Task<QSet<qint64>> ids = loadMyListIds(userId);
        Task<ScheduleWeek> week = services_.fetchWeek(flag, false);
        const QSet<qint64> loadedIds = co_await ids;
        const ScheduleWeek loadedWeek = co_await week;
        if (self && isShown() && generation == filterGeneration_ && weekGeneration == weekGeneration_.value(flag)
            && UserSession::instance().currentUserId() == userId) {
            myListIds_ = loadedIds;
            weekByChinese_.insert(flag, loadedWeek);
            emit changed();
            if (showChinese_ != flag) (void)reloadFilterWeek();
        }
    } catch (const std::exception& failure) {
        if (self && isShown() && generation == filterGeneration_) {
            myListsFilter_ = false;
            toast(apiErrorMessage(failure, actionLoadLists()));
        }
    }
    if (self && isShown() && generation == filterGeneration_) {
        myListsLoading_ = false;
        emit changed();
    }
}

Task<void> ScheduleScreenState::reloadMyListIds() {
    QPointer<ScheduleScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || !isMyListsFilterActive()) co_return;
    const int generation = ++filterGeneration_;
    myListsLoading_ = true;
    emit changed();
    try {
        const QSet<qint64> ids = co_await loadMyListIds(userId);
        if (self && isShown() && generation == filterGeneration_ && UserSession::instance().currentUserId() == userId
            && isMyListsFilterActive()) {
            myListIds_ = ids;
        }
    } catch (const std::exception& failure) {
        if (self && isShown() && generation == filterGeneration_) toast(apiErrorMessage(failure, actionLoadLists()));
    }
    if (self && isShown() && generation == filterGeneration_) {
        myListsLoading_ = false;
        emit changed();
    }
}

void ScheduleScreenState::onMyListRevision() {
    if (isMyListsFilterActive() && !myListsLoading_) (void)reloadMyListIds();
}

void ScheduleScreenState::onSessionChanged() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId == filterUserId_ || !isShown()) {
        emit changed();  // signedIn may still have changed its look
        return;
    }
    ++filterGeneration_;
    filterUserId_ = userId;
    myListIds_.reset();
    myListsFilter_ = false;
    myListsLoading_ = false;
    emit changed();
}

// --- what is shown ---------------------------------------------------------------

bool ScheduleScreenState::pageLoadedFor(const QString& day) const {
    const SchedulePageState* state = findPageState(showChinese_, section_, day);
    return state && state->loaded;
}

void ScheduleScreenState::afterShownChange(const QString& reason) {
    emit changed();
    emit scrollToTopRequested();
    refreshFromView(reason, false);
}

void ScheduleScreenState::selectDay(const QString& key) {
    const QString day = normalizeScheduleDay(key);
    if (day == day_) return;
    day_ = day;
    error_.reset();
    counts_ = countsByChinese_.value(showChinese_, counts_);
    loading_ = !pageLoadedFor(day_);
    loadingMore_ = false;
    afterShownChange(QStringLiteral("day_changed"));
}

void ScheduleScreenState::selectSection(const QString& key) {
    const QString section = normalizeScheduleSection(key);
    if (section == section_) return;
    section_ = section;
    error_.reset();
    counts_ = countsByChinese_.value(showChinese_, counts_);
    loading_ = !pageLoadedFor(day_);
    loadingMore_ = false;
    afterShownChange(QStringLiteral("section_changed"));
}

void ScheduleScreenState::setShowChinese(bool flag) {
    if (flag == showChinese_) return;
    showChinese_ = flag;
    error_.reset();
    counts_ = countsByChinese_.value(flag, ScheduleDayCounts::empty());
    loading_ = !pageLoadedFor(day_);
    loadingMore_ = false;
    [](bool flag) -> Task<void> {
        try {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            co_await store->setBool(kShowChineseKey, flag);
        } catch (const std::exception& failure) {
            qWarning("Schedule: the Chinese switch was not stored: %s", failure.what());
        }
    }(flag);
    afterShownChange(QStringLiteral("toggle_chinese"));
}

void ScheduleScreenState::setRightRailExpanded(bool flag) {
    if (flag == rightRailExpanded_) return;
    rightRailExpanded_ = flag;
    emit changed();
    [](bool flag) -> Task<void> {
        try {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            co_await store->setBool(kRightRailKey, flag);
        } catch (const std::exception& failure) {
            qWarning("Schedule: the rail's state was not stored: %s", failure.what());
        }
    }(flag);
}

void ScheduleScreenState::moveDay(int step) {
    const int index = int(scheduleDayKeys().indexOf(day_));
    const int moved = scheduleMovedDayIndex(std::max(index, 0), step);
    if (moved != index) selectDay(scheduleDayKeys().at(moved));
}

void ScheduleScreenState::swipeEnded(double velocityX) {
    if (!std::isfinite(velocityX) || std::abs(velocityX) < kSwipeMinVelocity) return;
    moveDay(velocityX > 0 ? -1 : 1);
}

void ScheduleScreenState::listScrolled(double position, double maxExtent) {
    if (isMyListsFilterActive() || !std::isfinite(position) || !std::isfinite(maxExtent)) return;
    if (position >= maxExtent - kScrollPaginationReach) loadMore(QStringLiteral("scroll_pagination"));
}

void ScheduleScreenState::openTitle(int index) {
    const QList<AnimeDetails> items = visibleItems();
    if (index < 0 || index >= items.size() || !services_.openTitle) return;
    services_.openTitle(items.at(index));
}

void ScheduleScreenState::onHeaderAction() {
    if (UserSession::instance().isSignedIn()) {
        emit settingsRequested();
    } else {
        emit guestSignInRequested();
    }
}

// --- reachability ----------------------------------------------------------------

void ScheduleScreenState::applyReachability() {
    const AppReachabilityStatus status = AppReachability::instance().status();
    std::optional<bool> online;
    if (status == AppReachabilityStatus::Online) online = true;
    if (status == AppReachabilityStatus::Offline) online = false;
    const std::optional<bool> previous = online_;
    if (reachability_ == int(status) && previous == online) return;
    reachability_ = int(status);
    online_ = online;
    if (!isShown()) return;
    const bool restored = previous == false && online == true;
    if (restored) {
        showBackOnlineBanner();
    } else if (online != true) {
        hideBackOnlineBanner();
    }
    if (restored && !loading_) {
        logEvent(QStringLiteral("network_state_changed"),
                 {{QStringLiteral("screen"), QStringLiteral("schedule")}, {QStringLiteral("online"), 1}});
        refreshFromView(QStringLiteral("network_restored"), true);
    } else if (previous == true && online == false) {
        logEvent(QStringLiteral("network_state_changed"),
                 {{QStringLiteral("screen"), QStringLiteral("schedule")}, {QStringLiteral("online"), 0}});
    }
    emit changed();
}

void ScheduleScreenState::showBackOnlineBanner() {
    const int generation = ++bannerGeneration_;
    backOnline_ = true;
    clock::singleShot(4000ms, this, [this, generation] {
        if (generation != bannerGeneration_) return;
        backOnline_ = false;
        emit changed();
    });
}

void ScheduleScreenState::hideBackOnlineBanner() {
    ++bannerGeneration_;
    backOnline_ = false;
}

// --- derived values --------------------------------------------------------------

bool ScheduleScreenState::signedIn() const { return UserSession::instance().isSignedIn(); }

bool ScheduleScreenState::isMyListsFilterActive() const {
    const qint64 userId = UserSession::instance().currentUserId();
    return userId > 0 && myListsFilter_ && (filterUserId_ <= 0 || filterUserId_ == userId);
}

const ScheduleWeek* ScheduleScreenState::filterWeek() const {
    const auto found = weekByChinese_.constFind(showChinese_);
    return found == weekByChinese_.cend() ? nullptr : &*found;
}

qint64 ScheduleScreenState::filterMatches(const QList<AnimeDetails>& titles) const {
    if (!myListIds_) return 0;
    return std::count_if(titles.cbegin(), titles.cend(),
                         [this](const AnimeDetails& title) { return myListIds_->contains(title.id()); });
}

QList<AnimeDetails> ScheduleScreenState::visibleItems() const {
    if (isMyListsFilterActive()) {
        const ScheduleWeek* week = filterWeek();
        if (!myListIds_ || !week) return {};
        const auto& days = section_ == QLatin1String("announcements") ? week->announcements : week->schedule;
        QList<AnimeDetails> shown;
        for (const AnimeDetails& title : days.value(day_)) {
            if (myListIds_->contains(title.id())) shown.append(title);
        }
        return shown;
    }
    const SchedulePageState* state = currentPageState();
    return state ? state->items : QList<AnimeDetails>();
}

qint64 ScheduleScreenState::countForDay(const QString& day, const QString& section) const {
    const QString shownSection = section.isEmpty() ? section_ : section;
    if (isMyListsFilterActive()) {
        const ScheduleWeek* week = filterWeek();
        if (!week) return 0;
        const auto& days = shownSection == QLatin1String("announcements") ? week->announcements : week->schedule;
        return filterMatches(days.value(day));
    }
    return counts_.countFor(shownSection, day);
}

qint64 ScheduleScreenState::countForSection(const QString& section) const {
    if (isMyListsFilterActive()) {
        const ScheduleWeek* week = filterWeek();
        if (!week) return 0;
        const auto& days = section == QLatin1String("announcements") ? week->announcements : week->schedule;
        qint64 count = 0;
        for (const QString& day : scheduleDayKeys()) count += filterMatches(days.value(day));
        return count;
    }
    const qint64 total = counts_.sectionTotal(section);
    if (total > 0) return total;
    if (section == section_) {
        if (const SchedulePageState* state = currentPageState()) return state->total;
    }
    return 0;
}

qint64 ScheduleScreenState::currentDayCount() const {
    const qint64 count = countForDay(day_);
    if (!isMyListsFilterActive() && count == 0) {
        const SchedulePageState* state = currentPageState();
        return state ? state->total : 0;
    }
    return count;
}

int ScheduleScreenState::shownCount() const {
    if (isMyListsFilterActive()) return int(visibleItems().size());
    const SchedulePageState* state = currentPageState();
    return state ? int(state->items.size()) : 0;
}

bool ScheduleScreenState::hasMore() const {
    if (isMyListsFilterActive()) return false;
    const SchedulePageState* state = currentPageState();
    return state && state->hasMore;
}

bool ScheduleScreenState::isTodaySelected() const {
    return day_ != QLatin1String("overdue") && day_ == todayWeekdayKey();
}

QString ScheduleScreenState::dayTitle() const {
    return isTodaySelected() ? translateText(QStringLiteral("Сегодня")) : scheduleDayName(day_);
}

QString ScheduleScreenState::dayShortLabel() const {
    if (day_ == QLatin1String("overdue")) return translateText(QStringLiteral("Не вышли"));
    if (isTodaySelected()) return translateText(QStringLiteral("Сегодня"));
    return scheduleDayShortName(day_);
}

QString ScheduleScreenState::releaseLabel(const AnimeDetails& title) const {
    return scheduleReleaseLabel(title.nextEpisodeAt(), isTodaySelected(), day_, clock::localNow());
}

QString ScheduleScreenState::countLine() const {
    return QString::number(currentDayCount()) + QLatin1Char(' ') + translateText(QStringLiteral("тайтлов"));
}

QString ScheduleScreenState::myListsLine() const {
    if (!isMyListsFilterActive()) return {};
    return QString::number(visibleItems().size()) + QStringLiteral(" · ")
           + translateText(QStringLiteral("Из моих списков"));
}

QString ScheduleScreenState::emptyText() const {
    if (isMyListsFilterActive()) {
        return translateText(myListsLoading_ ? QStringLiteral("Загружаем тайтлы из ваших списков…")
                                             : QStringLiteral("В этом расписании нет тайтлов из ваших списков."));
    }
    if (section_ == QLatin1String("announcements")) {
        return translateText(showChinese_ ? QStringLiteral("Анонсов на выбранный день нет.")
                                          : QStringLiteral("Анонсов на выбранный день нет без китайских тайтлов."));
    }
    return translateText(showChinese_ ? QStringLiteral("На выбранный день ничего нет.")
                                      : QStringLiteral("На выбранный день ничего нет без китайских тайтлов."));
}

bool ScheduleScreenState::canGoBack() const { return scheduleDayKeys().indexOf(day_) > 0; }

bool ScheduleScreenState::canGoForward() const {
    const qsizetype index = scheduleDayKeys().indexOf(day_);
    return index >= 0 && index < scheduleDayKeys().size() - 1;
}

QVariantList ScheduleScreenState::cards() const {
    QVariantList cards;
    for (const AnimeDetails& title : visibleItems()) {
        QVariantList chips;
        const auto chip = [&](const char* icon, const QString& text, bool accent) {
            chips << QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("accent"), accent}};
        };
        if (title.comments()) chip("chat_bubble_outline", QString::number(*title.comments()), false);
        if (title.rating()) chip("star", QString::number(*title.rating(), 'f', 1), false);
        if (title.views()) chip("visibility", home::formatCompactCount(*title.views()), false);
        const bool chinese = isChineseTitle(title);
        if (chinese) chip("public", translateText(QStringLiteral("Китай")), true);
        cards << QVariantMap{
            {QStringLiteral("id"), title.id()},
            {QStringLiteral("title"), title.title()},
            {QStringLiteral("poster"), title.poster().value_or(QString())},
            {QStringLiteral("genre"), title.genre().value_or(QString()).trimmed()},
            {QStringLiteral("releaseLabel"), releaseLabel(title).trimmed()},
            {QStringLiteral("currentText"), scheduleEpisodeText(title.currentEpisodeLabel())},
            {QStringLiteral("nextText"), scheduleEpisodeText(title.nextEpisodeLabel())},
            {QStringLiteral("chips"), chips},
        };
    }
    return cards;
}

QVariantList ScheduleScreenState::dayRows() const {
    QVariantList rows;
    const QString today = todayWeekdayKey();
    for (const QString& key : scheduleDayKeys()) {
        const QString name = scheduleDayName(key);
        const bool isToday = key == today;
        rows << QVariantMap{{QStringLiteral("key"), key},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("tile"), scheduleDayTileText(name, isToday)},
                            {QStringLiteral("today"), isToday},
                            {QStringLiteral("selected"), key == day_},
                            {QStringLiteral("count"), countForDay(key)}};
    }
    return rows;
}

QVariantList ScheduleScreenState::dayPickerRows() const {
    QVariantList rows;
    const QString today = todayWeekdayKey();
    for (const QString& key : scheduleDayKeys()) {
        QString name = scheduleDayName(key);
        if (key == today) name += QStringLiteral(" · ") + translateText(QStringLiteral("сегодня"));
        rows << QVariantMap{{QStringLiteral("key"), key},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("count"), countForDay(key)},
                            {QStringLiteral("selected"), key == day_}};
    }
    return rows;
}

// --- helpers ---------------------------------------------------------------------

void ScheduleScreenState::toast(const QString& text) const {
    if (services_.showToast) services_.showToast(text);
}

void ScheduleScreenState::logEvent(const QString& name, QVariantMap parameters) const {
    if (services_.logEvent) services_.logEvent(name, std::move(parameters));
}

}  // namespace quorvinel

#include "moc_schedule_screen_state.cpp"
