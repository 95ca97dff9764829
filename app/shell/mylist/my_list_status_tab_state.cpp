#include "my_list_status_tab_state.h"

#include "core/api/api_failure_texts.h"
#include "core/lists/anime_list_status.h"
#include "core/mylist/my_list_sort.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/title/title_opener.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr int kPageSize = 10;
constexpr double kScrollTopReach = 420;
constexpr double kLoadMoreReach = 280;

std::optional<MyListStatusTabServices>& servicesOverride() {
    static std::optional<MyListStatusTabServices> services;
    return services;
}

}  // namespace

MyListStatusTabServices MyListStatusTabServices::live(const QPointer<QQuickItem>& view) {
    MyListStatusTabServices services;
    services.fetchPage = [](qint64 userId, UserListPageOptions options) {
        return fetchUserListPage(userId, std::move(options));
    };
    services.fetchPinnedIds = [](qint64 userId) { return fetchPinnedFavoriteIds(userId); };
    services.setStatus = [](int code, qint64 titleId, qint64 userId) {
        return setAnimeListStatus(code, titleId, userId);
    };
    services.setPinned = [](bool pinned, qint64 titleId, qint64 userId) {
        return setPinnedFavorite(pinned, titleId, userId);
    };
    services.showToast = [view](QString text) { showTextToast(view, text); };
    services.openTitle = [](AnimeDetails title) {
        TitleRouteArgs args;
        args.anime = std::move(title);
        (void)pushAnimeTitleRoute(std::move(args), nullptr);
    };
    return services;
}

MyListStatusTabState::MyListStatusTabState(QObject* parent) : QObject(parent) {}

MyListStatusTabState::~MyListStatusTabState() { dispose(); }

void MyListStatusTabState::setServicesForTesting(std::optional<MyListStatusTabServices> services) {
    servicesOverride() = std::move(services);
}

// --- parameters -------------------------------------------------------------------

void MyListStatusTabState::setListType(int listType) {
    if (listType == listType_) return;
    listType_ = listType;
    emit parametersChanged();
    parametersChangedBy(true, false, false);
}

void MyListStatusTabState::setSearchText(const QString& text) {
    const bool changed = text.trimmed() != searchText_.trimmed();
    if (text == searchText_) return;
    searchText_ = text;
    emit parametersChanged();
    if (changed) parametersChangedBy(false, false, true);
    emit this->changed();
}

void MyListStatusTabState::setSortMode(enums::MyListSortMode mode) {
    if (mode == sortMode_) return;
    sortMode_ = mode;
    emit parametersChanged();
    parametersChangedBy(false, true, false);
    emit changed();
}

void MyListStatusTabState::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit parametersChanged();
    if (!shown() || !active_) return;
    // Just selected: reload when something changed while hidden.
    const bool force = pendingReload_;
    pendingReload_ = false;
    (void)ensureLoaded(force);
}

void MyListStatusTabState::parametersChangedBy(bool typeChanged, bool sortChanged, bool searchChanged) {
    if (!shown()) return;
    if (!active_) {
        if (typeChanged || sortChanged || searchChanged) pendingReload_ = true;
        return;
    }
    (void)ensureLoaded(false);
    if (!typeChanged && !sortChanged && !searchChanged) return;
    (void)reload();
}

void MyListStatusTabState::setLastStatusChange(int sequence, qint64 titleId, int fromStatus, int toStatus) {
    if (lastChangeSequence_ == sequence) return;
    lastChangeSequence_ = sequence;
    if (!initialized_) return;
    applyStatusChange({sequence, titleId, fromStatus, toStatus});
}

// --- lifecycle --------------------------------------------------------------------

void MyListStatusTabState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    services_ = servicesOverride() ? *servicesOverride() : MyListStatusTabServices::live(view_);
    ConnectivityMonitor::instance().retain();
    listeners_ << connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                          &MyListStatusTabState::onReachability);
    onReachability();
    (void)ensureLoaded(false);
}

void MyListStatusTabState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const QMetaObject::Connection& listener : std::as_const(listeners_)) disconnect(listener);
    listeners_.clear();
    if (started_) ConnectivityMonitor::instance().release();
}

void MyListStatusTabState::onReachability() {
    std::optional<bool> online;
    switch (AppReachability::instance().status()) {
    case AppReachabilityStatus::Online: online = true; break;
    case AppReachabilityStatus::Offline: online = false; break;
    case AppReachabilityStatus::Unknown: break;
    }
    const bool restored = online_ == false && online == true;
    online_ = online;
    if (restored && shown()) refreshVisible();
}

// --- loads ------------------------------------------------------------------------

bool MyListStatusTabState::needsWholeList() const {
    return sortMode_ == enums::MyListSortMode::MyRatingDesc || !searchText_.trimmed().isEmpty();
}

QString MyListStatusTabState::orderKey() const {
    return searchText_.trimmed() + QLatin1Char('|') + QString::number(int(sortMode_));
}

Task<QList<AnimeDetails>> MyListStatusTabState::fetchPage(int start) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) throw MessageException(translateText(QStringLiteral("Требуется авторизация")));
    UserListPageOptions options;
    options.listType = listType_;
    options.start = start;
    options.limit = kPageSize;
    options.sort = myListSortServerSort(sortMode_);
    options.order = myListSortServerOrder(sortMode_);
    const QString query = searchText_.trimmed();
    if (!query.isEmpty()) options.query = query;
    co_return co_await services_.fetchPage(userId, options);
}

void MyListStatusTabState::appendNew(const QList<AnimeDetails>& page) {
    QSet<qint64> held;
    for (const AnimeDetails& title : std::as_const(items_)) held.insert(title.id());
    for (const AnimeDetails& title : page) {
        if (held.contains(title.id())) continue;
        held.insert(title.id());
        items_.append(title);
    }
}

Task<void> MyListStatusTabState::ensureLoaded(bool force) {
    if (!active_ || !shown()) co_return;
    if (!initialized_) {
        initialized_ = true;
        (void)reload();
        (void)loadPinnedIds();
        co_return;
    }
    if (force) {
        (void)reload();
        (void)loadPinnedIds();
        co_return;
    }
    if (pinnedIds_.isEmpty() && !pinsLoading_) (void)loadPinnedIds();
}

Task<void> MyListStatusTabState::reload() {
    QPointer<MyListStatusTabState> self(this);
    const int generation = ++generation_;
    loading_ = true;
    loadingMore_ = false;
    hasMore_ = true;
    preparingOrder_ = false;
    fullyLoaded_ = false;
    runningOrderKey_.clear();
    error_.reset();
    nextStart_ = 0;
    items_.clear();
    emit changed();
    try {
        const QList<AnimeDetails> page = co_await fetchPage(0);
        if (!self || !shown() || generation != generation_) co_return;
        items_ = page;
        nextStart_ = int(page.size());
        hasMore_ = page.size() >= kPageSize;
        fullyLoaded_ = !hasMore_;
        emit changed();
        // Loading lasts through the rest of the list, so the list's end in
        // view starts no page load of its own beside it.
        if (needsWholeList()) co_await preloadForSort();
    } catch (const std::exception& failure) {
        if (!self || !shown() || generation != generation_) co_return;
        error_ = apiErrorMessage(failure, QStringLiteral("загрузить список"));
    }
    if (self && generation == generation_ && loading_) {
        loading_ = false;
        emit changed();
    }
}

Task<void> MyListStatusTabState::refreshInPlace() {
    if (loading_ || loadingMore_) co_return;
    QPointer<MyListStatusTabState> self(this);
    const int generation = generation_;
    const double offset = lastOffset_;
    const int target = items_.isEmpty() ? kPageSize : int(items_.size());
    QList<AnimeDetails> fresh;
    QSet<qint64> taken;
    int start = 0;
    bool more = true;
    try {
        while (more && fresh.size() < target) {
            const QList<AnimeDetails> page = co_await fetchPage(start);
            if (!self || !shown() || generation != generation_) co_return;
            for (const AnimeDetails& title : page) {
                if (taken.contains(title.id())) continue;
                taken.insert(title.id());
                fresh.append(title);
            }
            start += int(page.size());
            more = page.size() >= kPageSize && !page.isEmpty();
        }
    } catch (const std::exception&) {
        // The held list stays as it was, quietly; the list still goes back
        // where it was, since a relayout may have moved it meanwhile.
        if (self && shown() && offset > 0) emit restoreOffsetRequested(offset);
        co_return;
    }
    items_ = fresh;
    nextStart_ = start;
    hasMore_ = more;
    fullyLoaded_ = !more;
    error_.reset();
    emit changed();
    // Each page of the rest hands the view a new list: the offset goes back
    // once the last one is in.
    if (needsWholeList()) co_await preloadForSort();
    if (self && shown() && offset > 0) emit restoreOffsetRequested(offset);
}

Task<void> MyListStatusTabState::preloadForSort() {
    if (!needsWholeList() || fullyLoaded_) co_return;
    const QString key = orderKey();
    if (preparingOrder_ && runningOrderKey_ == key) co_return;
    QPointer<MyListStatusTabState> self(this);
    const int generation = generation_;
    preparingOrder_ = true;
    runningOrderKey_ = key;
    emit changed();
    try {
        while (self && shown() && generation == generation_ && orderKey() == key && hasMore_) {
            const QList<AnimeDetails> page = co_await fetchPage(nextStart_);
            if (!self || !shown() || generation != generation_ || orderKey() != key) break;
            appendNew(page);
            nextStart_ += int(page.size());
            hasMore_ = page.size() >= kPageSize && !page.isEmpty();
            emit changed();
            if (page.isEmpty()) break;
        }
    } catch (const std::exception&) {
        // what was loaded stays
    }
    if (self && runningOrderKey_ == key) {
        preparingOrder_ = false;
        fullyLoaded_ = !hasMore_;
        emit changed();
    }
}

Task<void> MyListStatusTabState::loadMore() {
    // A running rest-of-list load reads these very pages from the same
    // offset; a second reader would skip a page of titles.
    if (loading_ || loadingMore_ || preparingOrder_ || !hasMore_) co_return;
    QPointer<MyListStatusTabState> self(this);
    const int generation = generation_;
    loadingMore_ = true;
    emit changed();
    try {
        const QList<AnimeDetails> page = co_await fetchPage(nextStart_);
        if (!self || !shown() || generation != generation_) co_return;
        appendNew(page);
        nextStart_ += int(page.size());
        hasMore_ = page.size() >= kPageSize && !page.isEmpty();
        fullyLoaded_ = !hasMore_;
    } catch (const std::exception&) {
        // hasMore stays: the next scroll tries again
    }
    if (self && generation == generation_) {
        loadingMore_ = false;
        emit changed();
    }
}

Task<void> MyListStatusTabState::loadPinnedIds() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || pinsLoading_) co_return;
    QPointer<MyListStatusTabState> self(this);
    pinsLoading_ = true;
    emit pinsLoadingChanged();
    std::optional<QSet<qint64>> ids;
    try {
        ids = co_await services_.fetchPinnedIds(userId);
    } catch (const std::exception&) {
        // the old set stays
    }
    if (!self) co_return;
    pinsLoading_ = false;
    if (ids && shown()) pinnedIds_ = *ids;
    emit pinsLoadingChanged();
    emit changed();
}

Task<void> MyListStatusTabState::refreshAll() {
    QPointer<MyListStatusTabState> self(this);
    co_await reload();
    if (self) co_await loadPinnedIds();
}

void MyListStatusTabState::refreshVisible() {
    // The screen's lifecycle listener may still reach a tab that is gone.
    if (!shown()) return;
    if (!active_) {
        pendingReload_ = true;
        return;
    }
    if (loading_ || loadingMore_) return;
    if (!items_.isEmpty() && !error_) {
        (void)refreshInPlace();
    } else {
        (void)reload();
    }
}

void MyListStatusTabState::applyStatusChange(const MyListStatusChange& change) {
    if (change.fromStatus == listType_ && change.toStatus != listType_) {
        const qsizetype before = items_.size();
        items_.removeIf([&](const AnimeDetails& title) { return title.id() == change.titleId; });
        if (items_.size() != before) {
            emit changed();
            if (hasMore_ && !loading_ && !loadingMore_) (void)loadMore();
        }
    } else if (change.toStatus == listType_ && change.fromStatus != listType_) {
        (void)refreshInPlace();
    }
}

// --- title actions ------------------------------------------------------------------

Task<void> MyListStatusTabState::changeStatus(AnimeDetails title, int code) {
    QPointer<MyListStatusTabState> self(this);
    try {
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId <= 0) throw MessageException(translateText(QStringLiteral("Требуется авторизация")));
        co_await services_.setStatus(code, title.id(), userId);
        if (!self) co_return;
        const int from = listType_;
        if (code == 0 || code != from) {
            items_.removeIf([&](const AnimeDetails& held) { return held.id() == title.id(); });
            emit changed();
        }
        emit statusChanged(title.id(), from, code);
        toast(myListStatusChangeNotice(code));
    } catch (const std::exception& failure) {
        if (self) toast(apiErrorMessage(failure, QStringLiteral("обновить список")));
    }
}

Task<void> MyListStatusTabState::togglePinned(AnimeDetails title) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) co_return;
    const bool pinned = pinnedIds_.contains(title.id());
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!pinned && pinnedIds_.size() >= pinnedFavoriteLimit(account)) {
        toast(pinnedFavoriteLimitText(account));
        co_return;
    }
    QPointer<MyListStatusTabState> self(this);
    try {
        const bool now = co_await services_.setPinned(!pinned, title.id(), userId);
        if (!self) co_return;
        if (now) {
            pinnedIds_.insert(title.id());
        } else {
            pinnedIds_.remove(title.id());
        }
        emit changed();
        toast(translateText(now ? QStringLiteral("Показано в избранном профиля")
                                : QStringLiteral("Убрано из избранного профиля")));
    } catch (const std::exception& failure) {
        if (!self) co_return;
        QString text = QString::fromUtf8(failure.what());
        if (text.startsWith(QLatin1String("Exception: "))) text = text.mid(11);
        if (text == QLatin1String("limit_reached")) {
            toast(pinnedFavoriteLimitText(UserSession::instance().current()));
        } else {
            toast(apiErrorMessage(text, QStringLiteral("обновить избранное")));
        }
    }
}

// --- the view ---------------------------------------------------------------------

void MyListStatusTabState::listScrolled(double offset, double maxExtent) {
    if (!std::isfinite(offset) || !std::isfinite(maxExtent)) return;
    lastOffset_ = offset;
    const bool scrollTop = offset > kScrollTopReach;
    if (scrollTop != showScrollTop_) {
        showScrollTop_ = scrollTop;
        emit scrollTopChanged();
    }
    if (!loading_ && !loadingMore_ && hasMore_ && offset >= maxExtent - kLoadMoreReach) (void)loadMore();
}

void MyListStatusTabState::changeStatusAt(int index, int code) {
    const QList<AnimeDetails> shown = visibleTitles();
    if (index >= 0 && index < shown.size()) (void)changeStatus(shown.at(index), code);
}

void MyListStatusTabState::togglePinnedAt(int index) {
    const QList<AnimeDetails> shown = visibleTitles();
    if (index >= 0 && index < shown.size()) (void)togglePinned(shown.at(index));
}

void MyListStatusTabState::openTitleAt(int index) {
    const QList<AnimeDetails> shown = visibleTitles();
    if (index >= 0 && index < shown.size() && services_.openTitle) services_.openTitle(shown.at(index));
}

bool MyListStatusTabState::isPinnedAt(int index) const {
    const QList<AnimeDetails> shown = visibleTitles();
    return index >= 0 && index < shown.size() && pinnedIds_.contains(shown.at(index).id());
}

double MyListStatusTabState::restoreTarget(double saved, double current, double maxExtent) const {
    if (!shown() || !std::isfinite(saved) || !std::isfinite(current)) return -1;
    const double target = std::clamp(saved, 0.0, std::isfinite(maxExtent) ? std::max(0.0, maxExtent) : 0.0);
    return std::abs(current - target) > 0.5 ? target : -1;
}

QList<AnimeDetails> MyListStatusTabState::visibleTitles() const {
    const QString query = searchText_.trimmed().toLower();
    QList<AnimeDetails> shown;
    for (const AnimeDetails& title : items_) {
        if (!query.isEmpty()) {
            const QString haystack = (QStringList{title.title()} + title.alternativeTitles()).join(QLatin1Char(' ')).toLower();
            if (!haystack.contains(query)) continue;
        }
        shown.append(title);
    }
    return sortMyListTitles(sortMode_, shown);
}

QVariantList MyListStatusTabState::visibleTitlesForQml() const {
    QVariantList list;
    for (const AnimeDetails& title : visibleTitles()) list.append(QVariant::fromValue(title));
    return list;
}

QVariantList MyListStatusTabState::pinnedIdList() const {
    QVariantList ids;
    for (qint64 id : pinnedIds_) ids.append(id);
    return ids;
}

MyListStatusTabState::Display MyListStatusTabState::display() const {
    if (!initialized_ || (loading_ && items_.isEmpty())) return Display::Loading;
    if (error_ && items_.isEmpty()) return Display::Error;
    if (!loading_ && items_.isEmpty()) return Display::Empty;
    if (!visibleTitles().isEmpty()) return Display::Titles;
    if (preparingOrder_) return Display::Preparing;
    return Display::NothingFound;
}

QString MyListStatusTabState::preparingLine() const {
    return translateText(searchText_.trimmed().isEmpty() ? QStringLiteral("Готовим весь список для сортировки…")
                                                         : QStringLiteral("Догружаем найденные тайтлы для сортировки…"));
}

QString MyListStatusTabState::panelTitle() const {
    switch (display()) {
    case Display::Error: return translateText(QStringLiteral("Не удалось загрузить список"));
    case Display::Empty: return translateText(QStringLiteral("В этом разделе пока пусто"));
    case Display::Preparing:
        return translateText(searchText_.trimmed().isEmpty() ? QStringLiteral("Догружаем список для корректной сортировки")
                                                             : QStringLiteral("В уже загруженной части пока ничего нет"));
    case Display::NothingFound: return translateText(QStringLiteral("Ничего не найдено"));
    case Display::Loading:
    case Display::Titles: break;
    }
    return {};
}

QString MyListStatusTabState::panelDetails() const {
    switch (display()) {
    case Display::Error: return error();
    case Display::Empty: return translateText(QStringLiteral("Добавьте тайтлы в список, и они появятся здесь."));
    case Display::Preparing: return translateText(QStringLiteral("Подождите немного, список продолжает обновляться."));
    case Display::NothingFound:
        if (searchText_.trimmed().isEmpty()) {
            return translateText(QStringLiteral("Попробуйте изменить сортировку или обновить список."));
        }
        return translateTextWith(QStringLiteral("По запросу «{query}» ничего не найдено. Попробуйте изменить запрос "
                                                "или переключить статус списка."),
                                 {{QStringLiteral("query"), searchText_}});
    case Display::Loading:
    case Display::Titles: break;
    }
    return {};
}

void MyListStatusTabState::toast(const QString& text) const {
    if (services_.showToast) services_.showToast(text);
}

}  // namespace quorvinel

#include "moc_my_list_status_tab_state.cpp"
