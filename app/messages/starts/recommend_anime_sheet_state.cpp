#include "messages/starts/recommend_anime_sheet_state.h"

#include "core/messages/anime_recommendation_lines.h"
#include "core/texts/translate.h"

#include <QHash>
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
    QList<AnimeRecommendationItem> out;
    QHash<qint64, qsizetype> at;
    for (const AnimeRecommendationItem& item : items) {
        if (item.postId <= 0 || item.title.trimmed().isEmpty()) continue;
        const auto found = at.constFind(item.postId);
        if (found != at.constEnd()) {
            out[*found] = item;
            continue;
        }
        at.insert(item.postId, out.size());
        out << item;
    }
    return out;
}

RecommendAnimeSheetState::RecommendAnimeSheetState(RecommendAnimeSheetLoads loads, bool forEveningChat,
                                                   QObject* parent)
    : QObject(parent), loads_(std::move(loads)), forEveningChat_(forEveningChat) {}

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
    const quint64 gen = ++generation_;
    loading_ = true;
    loadingMore_ = false;
    error_ = nullptr;
    items_.clear();
    loadedCount_ = 0;
    hasMore_ = true;
    nextPageRetryAt_.reset();
    emit changed();
    RecommendAnimePageRequest request{status_, 0, kPageSize, searchText_.trimmed()};
    launch([self = QPointer(this), gen, request]() -> Task<void> {
        if (self) co_await self->runFirstPage(gen, request);
    });
}

Task<void> RecommendAnimeSheetState::runFirstPage(quint64 gen, RecommendAnimePageRequest request) {
    QPointer<RecommendAnimeSheetState> self(this);
    QList<AnimeRecommendationItem> page;
    std::exception_ptr failure;
    try {
        page = co_await loads_.page(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted_ || gen != self->generation_) co_return;
    self->loading_ = false;
    if (failure) {
        self->error_ = failure;
    } else {
        self->items_ = dedupeRecommendationItems(page);
        self->loadedCount_ = int(page.size());
        self->hasMore_ = page.size() >= kPageSize;
    }
    emit self->changed();
}

void RecommendAnimeSheetState::loadNextPage() {
    if (!mounted_ || loading_ || loadingMore_ || !hasMore_) return;
    const quint64 gen = generation_;
    loadingMore_ = true;
    emit changed();
    RecommendAnimePageRequest request{status_, loadedCount_, kPageSize, searchText_.trimmed()};
    launch([self = QPointer(this), gen, request]() -> Task<void> {
        if (self) co_await self->runNextPage(gen, request);
    });
}

Task<void> RecommendAnimeSheetState::runNextPage(quint64 gen, RecommendAnimePageRequest request) {
    QPointer<RecommendAnimeSheetState> self(this);
    QList<AnimeRecommendationItem> page;
    std::exception_ptr failure;
    try {
        page = co_await loads_.page(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted_ || gen != self->generation_) co_return;
    self->loadingMore_ = false;
    if (failure) {
        // Has more stays on; near-end scrolls wait a little before asking again.
        self->error_ = failure;
        self->nextPageRetryAt_ = clock::steadyNow() + kNextPageRetry;
    } else {
        self->items_ = dedupeRecommendationItems(self->items_ + page);
        self->loadedCount_ += int(page.size());
        self->hasMore_ = page.size() >= kPageSize;
        self->nextPageRetryAt_.reset();
    }
    emit self->changed();
}

void RecommendAnimeSheetState::onListScrolled(double offset, double maxExtent) {
    const double remaining = std::max(0.0, maxExtent - offset);
    if (!(remaining < kNextPageDistance)) {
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
    for (const AnimeRecommendationItem& item : items_) {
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
    if (loading_) return QStringLiteral("loading");
    if (!items_.isEmpty()) return QStringLiteral("items");
    return error_ ? QStringLiteral("error") : QStringLiteral("empty");
}

QString RecommendAnimeSheetState::submitLabel() const {
    if (selection_.isEmpty()) return translateText(QStringLiteral("Выберите аниме"));
    return translateTextWith(QStringLiteral("Отправить подборку · {count}"), {{QStringLiteral("count"), int(selection_.size())}});
}

QString RecommendAnimeSheetState::selectedCountLabel() const {
    return QStringLiteral("%1/%2").arg(selection_.size()).arg(kMaxTitlesPerRecommendation);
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
    for (const AnimeRecommendationItem& item : items_) {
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
