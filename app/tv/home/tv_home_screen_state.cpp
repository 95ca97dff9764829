#include "tv/home/tv_home_screen_state.h"

#include "shell/home/speech_recognizer.h"

#include "core/async/async.h"
#include "core/recent/recently_viewed_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "tv/tv_frame_steps.h"

namespace quorvinel {

using namespace std::chrono_literals;
using tv::TvAnimeHomeSection;

TvHomeScreenState::TvHomeScreenState(QObject* parent)
    : QObject(parent), services_(tv::TvHomeServices::current()) {
    area_ = new tv::TvCatalogArea(
        [this](int page) {
            const auto load = services_.loadCatalogPage;
            return load(catalogPageQuery(page));
        },
        [this] { return isHomeMode(); }, this);
    connect(area_, &tv::TvCatalogArea::changed, this, [this] {
        QList<qint64> ids;
        for (const AnimeDetails& title : area_->items()) ids << title.id();
        if (ids != publishedCatalogIds_) {
            publishedCatalogIds_ = ids;
            emit catalogItemsChanged();
        }
        emit changed();
    });
    connect(area_, &tv::TvCatalogArea::loadMoreFailed, this,
            [this](const QString& message) { showTextToast(view_, message); });
}

TvHomeScreenState::~TvHomeScreenState() { dispose(); }

void TvHomeScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

void TvHomeScreenState::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit shownChanged();
}

QString TvHomeScreenState::sectionTitle() const { return translateText(tv::tvSectionTitle(catalog_.section)); }

QString TvHomeScreenState::filterLabel() const {
    const int count = activeFilterCount();
    if (count == 0) return translateText(QStringLiteral("Фильтр"));
    return translateTextWith(QStringLiteral("Фильтр • {count}"), {{QStringLiteral("count"), count}});
}

bool TvHomeScreenState::isHomeMode() const {
    tv::TvCatalogState now = catalog_;
    return now.isHomeMode();
}

AnimeCatalogQuery TvHomeScreenState::catalogPageQuery(int page) const {
    tv::TvCatalogState now = catalog_;
    now.mixChinaWithHome = AppSettings::instance().mixChinaWithHome();
    return now.pageQuery(page);
}

QVariantList TvHomeScreenState::catalogItemsValue() const {
    QVariantList out;
    out.reserve(area_->items().size());
    for (const AnimeDetails& title : area_->items()) out << QVariant::fromValue(title);
    return out;
}

QString TvHomeScreenState::statusHeading() const {
    if (!catalog_.query.isEmpty())
        return translateTextWith(QStringLiteral("Подбираем тайтлы по запросу «{query}»."),
                                 {{QStringLiteral("query"), catalog_.query}});
    return translateText(QStringLiteral("Обновляем подборку для главной страницы."));
}

void TvHomeScreenState::setScrollTopFocused(bool focused) {
    if (scrollTopFocused_ == focused) return;
    scrollTopFocused_ = focused;
    repaint();
}

void TvHomeScreenState::setShowRecentlyViewed(bool show) {
    if (showRecentlyViewed_ == show) return;
    showRecentlyViewed_ = show;
    repaint();
}

void TvHomeScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    // The row follows the setting that hides it.
    connect(&AppSettings::instance(), &AppSettings::showRecentlyViewedOnHomeChanged, this, &TvHomeScreenState::changed);
    // In home mode this only resets the catalog's state.
    (void)reloadCatalog();
    (void)async::ignoringFailure(reloadRecentlyViewed());
    recentConnection_ = connect(&RecentlyViewedStore::instance(), &RecentlyViewedStore::changes, this, [this] {
        if (mounted()) (void)async::ignoringFailure(reloadRecentlyViewed());
    });
    startTimer_.start(280ms, [this] {
        if (mounted()) startDeferredLoads();
    });
}

void TvHomeScreenState::startDeferredLoads() {
    // None waits for another.
    (void)loadTopPreview();
    (void)loadCarousels();
    (void)async::ignoringFailure(loadCategoryNames());
}

Task<void> TvHomeScreenState::loadCategoryNames() {
    QPointer<TvHomeScreenState> self(this);
    const auto load = services_.loadCategoryNames;
    QHash<qint64, QString> names = co_await load();
    if (!self || !self->mounted()) co_return;
    self->categoryNames_ = std::move(names);
    self->repaint();
}

void TvHomeScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    disconnect(recentConnection_);
    startTimer_.stop();
    topFocusTimer_.stop();
    carouselFocusTimer_.stop();
    openAllTimer_.stop();
    historyFocusTimer_.stop();
    restoreTimer_.stop();
    scrollTopTimer_.stop();
    catalogFocusTimer_.stop();
    rowTimer90_.stop();
    rowTimer190_.stop();
    searchBarTimer_.stop();
    if (listening_) home::SpeechRecognizer::stopQuietly();
    listening_ = false;
}

Task<void> TvHomeScreenState::reloadCatalog(std::optional<QString> status, bool clear) {
    if (status) status = translateText(*status);
    co_await area_->reload(std::move(status), clear);
}

Task<void> TvHomeScreenState::applySearchQuery(QString text, std::optional<QString> status,
                                               std::optional<QString> focusNode) {
    const QString trimmed = text.trimmed();
    QPointer<TvHomeScreenState> self(this);
    if (!mounted()) co_return;
    catalog_.query = trimmed;
    repaint();
    emit searchTextChanged(trimmed);
    const QString shownStatus = status ? *status
                                       : (trimmed.isEmpty() ? QStringLiteral("Сбрасываем поиск…")
                                                            : QStringLiteral("Идёт поиск…"));
    co_await reloadCatalog(shownStatus, true);
    if (!self) co_return;
    self->requestFocusAfterFrame(focusNode.value_or(QStringLiteral("tvHomeSearch")));
}

Task<void> TvHomeScreenState::selectSection(TvAnimeHomeSection section, QString focusNode) {
    if (section == catalog_.section) {
        requestFocusAfterFrame(focusNode);
        co_return;
    }
    QPointer<TvHomeScreenState> self(this);
    catalog_.section = section;
    repaint();
    co_await reloadCatalog(QStringLiteral("Открываем раздел…"), true);
    if (!self) co_return;
    emit self->scrollToTopRequested(260);
    self->requestFocusAfterFrame(focusNode);
}

Task<void> TvHomeScreenState::refreshAll(std::optional<QString> focusNode) {
    if (refreshing_) co_return;
    QPointer<TvHomeScreenState> self(this);
    refreshing_ = true;
    repaint();
    std::vector<Task<void>> loads;
    loads.push_back(reloadCatalog(QStringLiteral("Обновляем каталог…"), false));
    loads.push_back(reloadRecentlyViewed());
    loads.push_back(loadTopPreview());
    loads.push_back(loadCarousels());
    loads.push_back(loadCategoryNames());
    std::exception_ptr failure;
    try {
        co_await async::whenAll(std::move(loads));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->mounted()) {
        self->refreshing_ = false;
        self->repaint();
        if (focusNode) self->requestFocusAfterFrame(*focusNode);
    }
    if (failure) std::rethrow_exception(failure);
}

Task<void> TvHomeScreenState::clearSearch() {
    if (!catalog_.query.isEmpty()) {
        emit searchTextChanged(QString());
        co_await applySearchQuery(QString());
        co_return;
    }
    restoreFocusSoon();
}

void TvHomeScreenState::submitSearch(const QString& text) {
    launch([self = QPointer(this), text]() -> Task<void> {
        if (self) co_await self->applySearchQuery(text, std::nullopt, QStringLiteral("tvHomeSearch"));
    });
}

void TvHomeScreenState::refreshFrom(const QString& focusNode) {
    launch([self = QPointer(this), focusNode]() -> Task<void> {
        if (self) co_await self->refreshAll(focusNode.isEmpty() ? std::nullopt : std::optional<QString>(focusNode));
    });
}

Task<void> TvHomeScreenState::openFilter() {
    QPointer<TvHomeScreenState> self(this);
    if (categoryNames_.isEmpty()) {
        try {
            const auto load = services_.loadCategoryNames;
            QHash<qint64, QString> names = co_await load();
            if (!self) co_return;
            self->categoryNames_ = std::move(names);
        } catch (...) {
            // The dialog opens with the names it has.
        }
        if (!self) co_return;
    }
    std::optional<tv::TvCatalogFilter> result;
    try {
        const auto open = services_.openFilter;
        result = co_await open(view_, catalog_.filter, categoryNames_);
    } catch (...) {
        result.reset();
    }
    if (!self) co_return;
    self->requestFocusAfterFrame(QStringLiteral("tvHomeFilter"));
    if (!result || !self->mounted()) co_return;
    self->catalog_.filter = *result;
    self->repaint();
    co_await self->reloadCatalog(QStringLiteral("Применяем фильтр…"), true);
}

Task<void> TvHomeScreenState::openTitle(AnimeDetails title) {
    QPointer<TvHomeScreenState> self(this);
    TitleRouteArgs route;
    route.anime = std::move(title);
    const auto open = services_.openTitle;
    co_await open(view_, std::move(route));
    if (!self || !self->mounted()) co_return;
    co_await async::ignoringFailure(self->reloadRecentlyViewed());
    if (self) self->requestFocusAfterFrame();
}

void TvHomeScreenState::openCatalogTitle(int index) {
    if (index < 0 || index >= area_->items().size()) return;
    launch([self = QPointer(this), title = area_->items()[index]]() -> Task<void> {
        if (self) co_await self->openTitle(title);
    });
}

bool TvHomeScreenState::requestFocus(const QString& name, double alignment) {
    if (focusHandler_) return focusHandler_(name, alignment);
    if (!view_) return false;
    QVariant taken;
    QMetaObject::invokeMethod(view_, "tryFocus", Q_RETURN_ARG(QVariant, taken), Q_ARG(QVariant, name),
                              Q_ARG(QVariant, alignment));
    return taken.toBool();
}

void TvHomeScreenState::requestFocusAfterFrame(QString node) {
    if (!visibleAndCurrent()) return;
    tv::runAfterNextFrame(view_, this, [this, node] {
        if (visibleAndCurrent()) requestFocus(node);
    });
}

void TvHomeScreenState::restoreFocusSoon() {
    if (!visibleAndCurrent()) return;
    requestFocusAfterFrame();
    restoreTimer_.start(120ms, [this] {
        if (visibleAndCurrent()) requestFocus(QStringLiteral("tvHomeSearch"));
    });
}

void TvHomeScreenState::scrollToTop() {
    emit scrollToTopRequested(int(kScrollTopDuration.count()));
    // The search bar takes focus once the list has come to rest at the top.
    scrollTopTimer_.start(kScrollTopDuration, [this] {
        if (mounted()) restoreFocusSoon();
    });
}

void TvHomeScreenState::focusSearchBar() {
    if (!visibleAndCurrent()) return;
    emit scrollToTopRequested(240);
    restoreFocusSoon();
    // Twice more: the scroll and the rows may still be settling.
    tv::runAfterNextFrame(view_, this, [this] {
        if (visibleAndCurrent()) restoreFocusSoon();
    });
    searchBarTimer_.start(180ms, [this] {
        if (visibleAndCurrent()) restoreFocusSoon();
    });
}

}  // namespace quorvinel

#include "moc_tv_home_screen_state.cpp"
