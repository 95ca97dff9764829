#include "shell/home/continue_watching_opener.h"

#include "core/api/api_failure_texts.h"
#include "core/catalog/anime_lookup.h"
#include "core/recent/recent_episode_progress.h"
#include "core/texts/translate.h"
#include "shell/home/catalog_screen_hooks.h"

namespace quorvinel {

ContinueWatchingOpener::ContinueWatchingOpener(TitleOpenerHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    if (!hooks_.pushRoute) {
        hooks_.pushRoute = [](TitleRouteArgs args) -> Task<void> {
            const auto open = home::CatalogScreenHooks::instance().openTitle;
            if (open) co_await open(nullptr, std::move(args));
        };
    }
    if (!hooks_.fetchAnime) hooks_.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
}

Task<void> ContinueWatchingOpener::openTitle(AnimeDetails title, OpenTitleOptions options) {
    QPointer<ContinueWatchingOpener> self(this);
    if (options.recordSearch && hooks_.rememberCurrentSearch) co_await hooks_.rememberCurrentSearch();
    if (!self) co_return;
    TitleRouteArgs args{std::move(title),          options.initialTab,     options.episodeIndex,
                        options.startPositionSeconds, options.startWatching, options.playDownloaded,
                        options.fromTitleCache,    options.offlineMode};
    const auto push = hooks_.pushRoute;
    co_await push(std::move(args));
    if (!self || !self->shown()) co_return;
    if (self->hooks_.loadContinueWatching) co_await self->hooks_.loadContinueWatching();
}

Task<void> ContinueWatchingOpener::openContinueWatchingEntry(RecentlyViewedEntry entry) {
    QPointer<ContinueWatchingOpener> self(this);
    const qint64 id = entry.postId;
    if (openingRecentId_ == id) co_return;
    openingRecentId_ = id;
    repaint();
    std::exception_ptr failure;
    try {
        std::optional<AnimeDetails> title = entry.cachedAnime();
        if (!title && hooks_.loadedItem) title = hooks_.loadedItem(id);
        if (!title) {
            try {
                const auto fetch = hooks_.fetchAnime;
                title = co_await fetch(id);
            } catch (...) {
                title.reset();  // counts as not found: the cache toast says what to do
            }
        }
        if (self && self->shown()) {
            if (!title || title->episodes().isEmpty()) {
                if (self->hooks_.showToast) self->hooks_.showToast(translateText(kCacheOpenFailedText));
            } else {
                const int index = episodeIndexForEntry(*title, entry);
                std::optional<qint64> start = co_await resumePositionFor(*title, entry);
                if (start && *start < 1) start.reset();
                if (self) {
                    OpenTitleOptions options;
                    options.initialTab = 1;
                    options.episodeIndex = index;
                    options.startPositionSeconds = start;
                    options.startWatching = true;
                    options.fromTitleCache = true;
                    co_await self->openTitle(*title, options);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure && self->shown() && self->hooks_.showToast) {
        self->hooks_.showToast(self->hooks_.openFailedText.isEmpty()
                                   ? apiErrorMessage(failure, QStringLiteral("открыть тайтл"))
                                   : translateText(self->hooks_.openFailedText));
    }
    if (self->openingRecentId_ == id) self->openingRecentId_.reset();
    if (self->shown()) self->repaint();
}

}  // namespace quorvinel

#include "moc_continue_watching_opener.cpp"
