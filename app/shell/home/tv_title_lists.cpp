#include "shell/home/tv_title_lists.h"

#include "core/errors.h"
#include "core/texts/translate.h"

namespace quorvinel::home {

TvTitleListState::TvTitleListState(QObject* parent) : QObject(parent), services_(TitleListServices::current()) {}

TvTitleListState::~TvTitleListState() { disposed_ = true; }

QVariantList TvTitleListState::titlesValue() const {
    QVariantList out;
    out.reserve(titles_.size());
    for (const AnimeDetails& title : titles_) out << QVariant::fromValue(title);
    return out;
}

void TvTitleListState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    (void)load();
}

void TvTitleListState::dispose() { disposed_ = true; }

bool TvTitleListState::continues(int received) const {
    return received >= kPageSize && (cap() < 0 || titles_.size() < cap());
}

Task<void> TvTitleListState::load() {
    const quint64 gen = ++generation_;
    QPointer<TvTitleListState> self(this);
    loading_ = true;
    loadingMore_ = false;
    hasMore_ = true;
    page_ = 1;
    errorText_.clear();
    titles_.clear();
    repaint();
    try {
        const QList<AnimeDetails> received = co_await fetchPage(1);
        if (!self || !self->current(gen)) co_return;
        appendNewTitles(titles_, received, cap());
        hasMore_ = continues(int(received.size()));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !self->current(gen)) co_return;
        errorText_ = stripExceptionPrefix(failure);
    }
    loading_ = false;
    repaint();
}

Task<void> TvTitleListState::loadMore() {
    if (loading_ || loadingMore_ || !hasMore_ || !isShown()) co_return;
    if (cap() >= 0 && titles_.size() >= cap()) co_return;
    const quint64 gen = generation_;
    const int next = page_ + 1;
    QPointer<TvTitleListState> self(this);
    loadingMore_ = true;
    repaint();
    try {
        const QList<AnimeDetails> received = co_await fetchPage(next);
        if (!self || !self->current(gen)) co_return;
        page_ = next;
        appendNewTitles(titles_, received, cap());
        hasMore_ = continues(int(received.size()));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !self->current(gen)) co_return;
        errorText_ = stripExceptionPrefix(failure);
    }
    loadingMore_ = false;
    repaint();
}

Task<void> TvTitleListState::openTitle(AnimeDetails title) {
    QPointer<TvTitleListState> self(this);
    std::optional<AnimeDetails> found;
    try {
        const auto fetch = services_.fetchAnime;
        found = co_await fetch(title.id());
    } catch (...) {
        co_return;  // a failed lookup opens nothing
    }
    if (!self || !self->isShown()) co_return;
    if (!found && !opensOwnRecord()) co_return;
    TitleRouteArgs route;
    route.anime = found ? *found : title;
    const auto open = self->services_.openTitle;
    co_await open(self->view_, std::move(route));
}

void TvTitleListState::openTitleAt(int index) {
    if (index < 0 || index >= titles_.size()) return;
    launch([self = QPointer(this), title = titles_[index]]() -> Task<void> {
        if (self) co_await self->openTitle(title);
    });
}

Task<QList<AnimeDetails>> TvCategoryAnimeListScreenState::fetchPage(int page) {
    AnimeCatalogQuery query;
    query.page = page;
    query.pageSize = kPageSize;
    query.categoryId = categoryId_;
    const auto load = services_.loadCatalogPage;
    co_return co_await load(std::move(query));
}

void TvTopListScreenState::setYearValue(const QVariant& year) {
    year_ = year.isNull() || !year.isValid() ? std::nullopt : std::optional<QString>(year.toString());
    emit changed();
}

Task<QList<AnimeDetails>> TvTopListScreenState::fetchPage(int page) {
    AnimeTopListRequest request;
    request.limit = kPageSize;
    request.listData = listData_;
    request.listType = listType_;
    request.page = page;
    request.title = translateText(title_);  // the TV list sends the shown title
    request.year = year_;
    const auto fetch = services_.fetchTopList;
    const Json payload = co_await fetch(std::move(request));
    co_return topListTitles(payload);
}

QList<AnimeDetails> topListTitles(const Json& payload) {
    QList<AnimeDetails> out;
    const auto it = payload.is_object() ? payload.find("items") : payload.end();
    if (!payload.is_object() || it == payload.end() || !it->is_array()) return out;
    for (const Json& item : *it) {
        if (!item.is_object()) continue;
        AnimeDetails title = AnimeDetails::fromSitePost(item);
        if (title.id() >= 1) out << title;
    }
    return out;
}

}  // namespace quorvinel::home

#include "moc_tv_title_lists.cpp"
