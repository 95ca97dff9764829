#include "messages/starts/recommend_anime_sheet_state.h"

#include "core/messages/anime_recommendation_lines.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

const QList<RecommendStatusChoice>& recommendStatusChoices() {
    static const QList<RecommendStatusChoice> choices{
        {std::nullopt, QStringLiteral("Все"), QStringLiteral("apps")},
        {6, QStringLiteral("Смотрю"), QStringLiteral("play_circle")},
        {4, QStringLiteral("Запланировано"), QStringLiteral("event")},
        {1, QStringLiteral("Просмотрено"), QStringLiteral("check_circle")},
        {3, QStringLiteral("Отложено"), QStringLiteral("pause_circle")},
        {2, QStringLiteral("Брошено"), QStringLiteral("cancel")},
        {5, QStringLiteral("Пересматриваю"), QStringLiteral("replay")}};
    return choices;
}

QList<AnimeRecommendationItem> dedupeRecommendationItems(const QList<AnimeRecommendationItem>& items) {
    return mergePagedTitles(
        items, [](const AnimeRecommendationItem& item) { return item.postId; },
        [](const AnimeRecommendationItem& item) { return item.title; });
}

RecommendAnimeSheetState::RecommendAnimeSheetState(RecommendAnimeSheetLoads loads, bool forEveningChat,
                                                   QObject* parent)
    : QObject(parent), loads_(std::move(loads)), forEveningChat_(forEveningChat) {
    // The loader's page whole: the paging counts it before the merge leaves
    // out the titles without a post id or a name.
    auto page = loads_.page;
    paging_ = new Paging(
        [page](Paging::PageRequest request) {
            return page(RecommendAnimePageRequest{request.filter, request.start, request.limit, request.search});
        },
        dedupeRecommendationItems, this);
    connect(paging_, &RecommendAnimeSheetPagingState::changed, this, &RecommendAnimeSheetState::changed);
    // Has more stays on; near-end scrolls wait a little before asking again.
    connect(paging_, &RecommendAnimeSheetPagingState::nextPageFailed, this,
            [this] { nextPageRetryAt_ = clock::steadyNow() + kNextPageRetry; });
}

RecommendAnimeSheetState::~RecommendAnimeSheetState() { stopDebounce(); }

void RecommendAnimeSheetState::onStart() {
    if (started_) return;
    started_ = true;
    if (forEveningChat_) {
        quota_ = AnimeRecommendationQuota::eveningAllowance();
        quotaLoading_ = false;
    } else if (loads_.quota) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadQuota();
        });
    } else {
        quotaLoading_ = false;
    }
    loadFirstPage();
}

void RecommendAnimeSheetState::dispose() {
    mounted_ = false;
    stopDebounce();
    paging_->dispose();
}

void RecommendAnimeSheetState::stopDebounce() {
    if (debounceClock_) Clock::stopTimerOn(debounceClock_, debounceTimer_);
    debounceClock_ = nullptr;
    debounceTimer_ = 0;
}

int RecommendAnimeSheetState::maxChoosable() const {
    return quota_ ? std::clamp(quota_->maxItems, 1, kMaxTitlesPerRecommendation) : kMaxTitlesPerRecommendation;
}

Task<void> RecommendAnimeSheetState::loadQuota() {
    QPointer<RecommendAnimeSheetState> self(this);
    std::optional<AnimeRecommendationQuota> quota;
    try {
        quota = co_await loads_.quota();
    } catch (const std::exception&) {
        // Without a quota the server decides when the recommendation is sent.
    }
    if (!self || !self->mounted_) co_return;
    self->quota_ = quota;
    self->quotaLoading_ = false;
    // A smaller allowance drops the latest picks first.
    while (self->selection_.size() > self->maxChoosable()) self->selection_.removeLast();
    emit self->changed();
}

void RecommendAnimeSheetState::loadFirstPage() {
    if (!mounted_) return;
    nextPageRetryAt_.reset();
    paging_->loadFirstPage(status_, searchText_);
}

void RecommendAnimeSheetState::loadNextPage() {
    if (mounted_) paging_->loadNextPage();
}

void RecommendAnimeSheetState::onListScrolled(double offset, double maxExtent) {
    if (!Paging::nearEnd(offset, maxExtent)) {
        // Scrolling away and back is a deliberate new try, as in the hub.
        nextPageRetryAt_.reset();
        return;
    }
    if (nextPageRetryAt_ && clock::steadyNow() < *nextPageRetryAt_) return;
    nextPageRetryAt_.reset();
    loadNextPage();
}

bool RecommendAnimeSheetState::isSelected(qint64 postId) const {
    return std::any_of(selection_.begin(), selection_.end(),
                       [postId](const AnimeRecommendationItem& s) { return s.postId == postId; });
}

void RecommendAnimeSheetState::toggleTitle(double postId) {
    const qint64 id = qint64(postId);
    // By value: removing it from the selection must not pull the item away.
    for (const AnimeRecommendationItem& s : selection_) {
        if (s.postId == id) return toggleItem(AnimeRecommendationItem(s));
    }
    for (const AnimeRecommendationItem& item : items()) {
        if (item.postId == id) return toggleItem(AnimeRecommendationItem(item));
    }
}

void RecommendAnimeSheetState::toggleItem(AnimeRecommendationItem item) {
    if (isSelected(item.postId)) {
        selection_.removeIf([&](const AnimeRecommendationItem& s) { return s.postId == item.postId; });
        emit changed();
        return;
    }
    if (selection_.size() < maxChoosable()) {
        selection_ << item;
        emit changed();
        return;
    }
    emit notice(translateTextWith(QStringLiteral("В один совет можно добавить до {count} аниме"),
                                  {{QStringLiteral("count"), maxChoosable()}}));
}

void RecommendAnimeSheetState::selectStatusCode(int code) {
    selectStatus(code == 0 ? std::nullopt : std::optional<int>(code));
}

void RecommendAnimeSheetState::selectStatus(std::optional<int> status) {
    if (status == status_) return;
    status_ = status;
    loadFirstPage();
}

void RecommendAnimeSheetState::onSearchChanged(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    stopDebounce();
    debounceClock_ = &Clock::current();
    debounceTimer_ = debounceClock_->startTimer(kSearchDebounce, false, Zone::bind([self = QPointer(this)] {
        if (!self) return;
        self->debounceClock_ = nullptr;
        self->debounceTimer_ = 0;
        if (self->mounted_) self->loadFirstPage();
    }));
    emit changed();
}

void RecommendAnimeSheetState::clearSearch() {
    stopDebounce();
    searchText_.clear();
    loadFirstPage();
}

void RecommendAnimeSheetState::submitSelection() {
    if (!canSubmit()) return;
    QVariantList out;
    for (const AnimeRecommendationItem& item : selection_.mid(0, kMaxTitlesPerRecommendation))
        out << QVariant::fromValue(item);
    emit submitted(out);
}

QString RecommendAnimeSheetState::listMode() const {
    if (loading()) return QStringLiteral("loading");
    if (!items().isEmpty()) return QStringLiteral("items");
    return hasError() ? QStringLiteral("error") : QStringLiteral("empty");
}

QString RecommendAnimeSheetState::submitLabel() const {
    if (selection_.isEmpty()) return translateText(QStringLiteral("Выберите аниме"));
    return translateTextWith(QStringLiteral("Отправить подборку · {count}"), {{QStringLiteral("count"), int(selection_.size())}});
}

QString RecommendAnimeSheetState::selectedCountLabel() const {
    return QStringLiteral("%1/%2").arg(selection_.size()).arg(maxChoosable());
}

QString RecommendAnimeSheetState::pickHint() const {
    // A weekly quota may allow fewer titles than the usual 5.
    const int cap = maxChoosable();
    if (cap >= kMaxTitlesPerRecommendation) return translateText(QStringLiteral("Выберите до 5 тайтлов из своих списков"));
    if (cap == 1) return translateText(QStringLiteral("Выберите 1 тайтл из своих списков"));
    return translateTextWith(QStringLiteral("Выберите до {count} тайтлов из своих списков"), {{QStringLiteral("count"), cap}});
}

QString RecommendAnimeSheetState::emptyTitle() const {
    return translateText(searchText_.trimmed().isEmpty() ? QStringLiteral("В этом списке пока пусто")
                                                         : QStringLiteral("Ничего не найдено"));
}

QString RecommendAnimeSheetState::emptyMessage() const {
    return translateText(searchText_.trimmed().isEmpty()
                             ? QStringLiteral("Добавьте аниме в свой список, чтобы посоветовать его.")
                             : QStringLiteral("Попробуйте изменить запрос или выбрать другой список."));
}

QVariantList RecommendAnimeSheetState::qmlItems() const {
    QVariantList rows;
    for (const AnimeRecommendationItem& item : items()) {
        QVariantMap row = recommendationRowForView(item);
        row[QStringLiteral("selected")] = isSelected(item.postId);
        rows << row;
    }
    return rows;
}

QVariantList RecommendAnimeSheetState::qmlSelected() const {
    QVariantList rows;
    for (const AnimeRecommendationItem& item : selection_) rows << recommendationRowForView(item);
    return rows;
}

QVariantList RecommendAnimeSheetState::qmlStatusChoices() const {
    QVariantList out;
    for (const RecommendStatusChoice& c : recommendStatusChoices()) {
        out << QVariantMap{{QStringLiteral("code"), c.status.value_or(0)},
                           {QStringLiteral("key"), c.status ? QString::number(*c.status) : QStringLiteral("all")},
                           {QStringLiteral("label"), translateText(c.label)},
                           {QStringLiteral("icon"), c.icon}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_recommend_anime_sheet_state.cpp"
