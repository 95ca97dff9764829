#include "shell/home/top_list_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

namespace quorvinel::home {
namespace {

// Appends the page's entries in server order, as many as fit below the cap.
void appendUpTo(QList<TopListEntry>& held, const QList<TopListEntry>& page, int cap) {
    for (const TopListEntry& entry : page) {
        if (held.size() >= cap) break;
        held << entry;
    }
}

}  // namespace

TopListScreenState::TopListScreenState(QObject* parent) : QObject(parent), services_(TitleListServices::current()) {}

TopListScreenState::~TopListScreenState() { dispose(); }

void TopListScreenState::setYearValue(const QVariant& year) {
    year_ = year.isNull() || !year.isValid() ? std::nullopt : std::optional<QString>(year.toString());
    repaint();
}

QVariantList TopListScreenState::entriesValue() const {
    QVariantList out;
    out.reserve(entries_.size());
    for (const TopListEntry& entry : entries_) out << QVariant::fromValue(entry);
    return out;
}

void TopListScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    (void)load();
}

void TopListScreenState::dispose() { disposed_ = true; }

AnimeTopListRequest TopListScreenState::request(int page, const QString& origin) const {
    AnimeTopListRequest request;
    request.limit = kPageSize;
    request.listData = listData_;
    request.listType = listType_;
    request.page = page;
    request.title = title_;  // as the server named it, never translated
    request.year = year_;
    request.originFilter = origin;
    return request;
}

Task<void> TopListScreenState::load() {
    // The generation covers both the origin tab and a refresh: a reply of an
    // older tab or an older first page never mixes into this one.
    const quint64 gen = ++generation_;
    const QString origin = this->origin();
    QPointer<TopListScreenState> self(this);
    loading_ = true;
    loadingMore_ = false;
    errorText_.clear();
    page_ = 1;
    hasMore_ = true;
    entries_.clear();
    repaint();
    try {
        const auto fetch = services_.fetchTopList;
        const Json payload = co_await fetch(request(1, origin));
        if (!self || !self->current(gen)) co_return;
        appendUpTo(entries_, parseTopListItems(payload), kMaxEntries);
        hasMore_ = topListHasMore(payload) && entries_.size() < kMaxEntries;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !self->current(gen)) co_return;
        errorText_ = apiErrorMessage(failure, translateText(QStringLiteral("загрузить топ")));
    }
    loading_ = false;
    repaint();
}

Task<void> TopListScreenState::loadMore() {
    if (loading_ || loadingMore_ || !hasMore_ || entries_.size() >= kMaxEntries || !isShown()) co_return;
    const quint64 gen = generation_;
    const QString origin = this->origin();
    const int next = page_ + 1;
    QPointer<TopListScreenState> self(this);
    loadingMore_ = true;
    repaint();
    try {
        const auto fetch = services_.fetchTopList;
        const Json payload = co_await fetch(request(next, origin));
        if (!self || !self->current(gen)) co_return;
        page_ = next;
        appendUpTo(entries_, parseTopListItems(payload), kMaxEntries);
        hasMore_ = topListHasMore(payload) && entries_.size() < kMaxEntries;
    } catch (...) {
        if (!self || !self->current(gen)) co_return;
    }
    loadingMore_ = false;
    repaint();
}

void TopListScreenState::refresh() { (void)load(); }

void TopListScreenState::selectOriginTab(int index) {
    const int tab = index == 1 ? 1 : 0;
    if (tab == originTab_) return;
    originTab_ = tab;
    emit jumpToTopRequested();
    (void)load();
}

void TopListScreenState::onScroll(double offset, double maxExtent) {
    if (offset >= maxExtent - kLoadMoreDistance) (void)loadMore();
}

Task<void> TopListScreenState::openEntry(TopListEntry entry) {
    if (opening_) co_return;
    QPointer<TopListScreenState> self(this);
    opening_ = true;
    repaint();
    // The dialog is this opening's own: it goes on every path.
    const auto closeDialog = [self] {
        if (self && self->opening_) {
            self->opening_ = false;
            self->repaint();
        }
    };
    std::optional<AnimeDetails> title;
    bool failed = false;
    try {
        const auto fetch = services_.fetchAnime;
        title = co_await fetch(entry.animeId);
    } catch (...) {
        failed = true;
    }
    closeDialog();
    if (!self || !self->isShown()) co_return;
    if (failed) {
        showTextToast(self->view_, QStringLiteral("Не удалось загрузить тайтл."));
        co_return;
    }
    if (!title) {
        showTextToast(self->view_, QStringLiteral("Не удалось открыть тайтл."));
        co_return;
    }
    TitleRouteArgs route;
    route.anime = *title;
    const auto open = self->services_.openTitle;
    co_await open(self->view_, std::move(route));
}

void TopListScreenState::openEntryAt(int index) {
    if (index < 0 || index >= entries_.size()) return;
    launch([self = QPointer(this), entry = entries_[index]]() -> Task<void> {
        if (self) co_await self->openEntry(entry);
    });
}

}  // namespace quorvinel::home

#include "moc_top_list_screen_state.cpp"
