#include "shell/home/category_anime_list_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/texts/translate.h"

namespace quorvinel::home {

CategoryAnimeListScreenState::CategoryAnimeListScreenState(QObject* parent)
    : QObject(parent), services_(TitleListServices::current()) {}

CategoryAnimeListScreenState::~CategoryAnimeListScreenState() { dispose(); }

void CategoryAnimeListScreenState::setCategoryId(qint64 id) {
    if (categoryId_ == id) return;
    categoryId_ = id;
    repaint();
}

QVariantList CategoryAnimeListScreenState::titlesValue() const {
    QVariantList out;
    out.reserve(titles_.size());
    for (const AnimeDetails& title : titles_) out << QVariant::fromValue(title);
    return out;
}

void CategoryAnimeListScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    (void)loadPage();
}

void CategoryAnimeListScreenState::dispose() { disposed_ = true; }

Task<void> CategoryAnimeListScreenState::loadPage() {
    // A newer first page voids every load before it, a next page in flight too.
    const quint64 gen = ++generation_;
    QPointer<CategoryAnimeListScreenState> self(this);
    page_ = 1;
    nextPageRetryAt_.reset();
    titles_.clear();
    hasMore_ = true;
    errorText_.clear();
    loading_ = true;
    loadingMore_ = false;
    repaint();
    try {
        const auto search = services_.searchCategory;
        const QList<AnimeDetails> received = co_await search(QString::number(categoryId_), kPageSize, 1);
        if (!self || !self->isShown() || gen != self->generation_) co_return;
        appendNewTitles(titles_, received);
        hasMore_ = received.size() == kPageSize;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !self->isShown() || gen != self->generation_) co_return;
        errorText_ = apiErrorMessage(failure, translateText(QStringLiteral("загрузить список аниме")));
    }
    loading_ = false;
    repaint();
}

Task<void> CategoryAnimeListScreenState::loadMore() {
    if (loading_ || loadingMore_ || !hasMore_ || !isShown()) co_return;
    const quint64 gen = generation_;
    QPointer<CategoryAnimeListScreenState> self(this);
    const int next = page_ + 1;
    loadingMore_ = true;
    repaint();
    try {
        const auto search = services_.searchCategory;
        const QList<AnimeDetails> received = co_await search(QString::number(categoryId_), kPageSize, next);
        if (!self || !self->isShown() || gen != self->generation_) co_return;
        page_ = next;
        appendNewTitles(titles_, received);
        if (received.size() < kPageSize) hasMore_ = false;
        nextPageRetryAt_.reset();
    } catch (...) {
        // A later scroll near the end asks for the same page again.
        if (!self || !self->isShown() || gen != self->generation_) co_return;
        nextPageRetryAt_ = clock::steadyNow() + kNextPageRetryPause;
    }
    loadingMore_ = false;
    repaint();
}

void CategoryAnimeListScreenState::refresh() { (void)loadPage(); }

void CategoryAnimeListScreenState::onScroll(double offset, double maxExtent) {
    if (offset < maxExtent - kLoadMoreDistance) return;
    if (nextPageRetryAt_ && clock::steadyNow() < *nextPageRetryAt_) return;
    (void)loadMore();
}

void CategoryAnimeListScreenState::openTitle(double animeId) {
    for (const AnimeDetails& title : std::as_const(titles_)) {
        if (double(title.id()) != animeId) continue;
        TitleRouteArgs route;
        route.anime = title;
        (void)services_.openTitle(view_, std::move(route));
        return;
    }
}

double CategoryAnimeListScreenState::listInset(double width) {
    if (width >= 900) return 22;
    if (width >= 420) return 14;
    return 8;
}

bool CategoryAnimeListScreenState::compactCards(double width) { return width < 440; }

}  // namespace quorvinel::home

#include "moc_category_anime_list_state.cpp"
