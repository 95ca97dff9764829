#include "core/widgets/screen_hooks.h"

#include "core/decorations/profile_decor_catalog.h"

#include <QHash>

#include <exception>

namespace quorvinel {

WatchRoomPlayerType initialWatchRoomPlayerType(const AnimeDetails& title) {
    for (const AnimeEpisodeLink& episode : title.episodes())
        if (!episode.link.trimmed().isEmpty()) return WatchRoomPlayerType::Internal;
    const QString voice = title.kodikUrl().value_or(QString()).trimmed();
    return voice.isEmpty() ? WatchRoomPlayerType::Internal : WatchRoomPlayerType::Voice;
}

bool synopsisStaysExpanded(const AnimeDetails& previous, const AnimeDetails& next) {
    return previous.id() == next.id() && previous.fullStory() == next.fullStory();
}

QString synopsisToggleLabel(bool expanded) {
    return expanded ? QStringLiteral("Свернуть") : QStringLiteral("Читать далее");
}

int synopsisMaxLines(bool expanded) { return expanded ? 0 : 4; }

void PhotoViewerControllers::dispose() {
    if (disposePage) disposePage();
    for (const auto& zoom : disposeZooms)
        if (zoom) zoom();
    disposePage = nullptr;
    disposeZooms.clear();
}

bool ForegroundFlag::onLifecycleChanged(bool resumed) {
    if (resumed == value_) return false;
    value_ = resumed;
    return true;
}

Task<void> refreshDecorationsThenRebuild(QPointer<QObject> screen, std::function<void()> rebuild) {
    co_await ProfileDecorCatalog::refresh(false);
    if (screen && rebuild) rebuild();
}

RecommendAnimeSheetPaging::RecommendAnimeSheetPaging(PageLoader loader, QObject* parent)
    : QObject(parent), loader_(std::move(loader)) {}

QList<AnimeDetails> RecommendAnimeSheetPaging::mergeTitles(const QList<AnimeDetails>& titles) {
    QList<AnimeDetails> merged;
    QHash<qint64, qsizetype> at;
    for (const AnimeDetails& title : titles) {
        if (title.id() < 1 || title.title().trimmed().isEmpty()) continue;
        const auto found = at.constFind(title.id());
        if (found != at.cend()) {
            merged[*found] = title;
        } else {
            at.insert(title.id(), merged.size());
            merged.append(title);
        }
    }
    return merged;
}

namespace {

QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what()).trimmed();
        return text.isEmpty() ? QStringLiteral("Не удалось загрузить список") : text;
    } catch (...) {
        return QStringLiteral("Не удалось загрузить список");
    }
}

}  // namespace

Task<void> RecommendAnimeSheetPaging::loadFirstPage(QString filter, QString search) {
    QPointer<RecommendAnimeSheetPaging> self(this);
    const quint64 generation = ++generation_;
    filter_ = filter;
    search_ = search.trimmed();
    loading_ = true;
    loadingMore_ = false;
    error_.clear();
    titles_.clear();
    received_ = 0;
    hasMore_ = true;
    emit changed();
    std::exception_ptr failure;
    QList<AnimeDetails> page;
    try {
        page = co_await loader_(PageRequest{filter_, search_, 0, kPageSize});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != self->generation_) co_return;
    self->loading_ = false;
    if (failure) {
        self->error_ = failureText(failure);
    } else {
        self->titles_ = mergeTitles(page);
        self->received_ = int(page.size());
        self->hasMore_ = page.size() >= kPageSize;
    }
    emit self->changed();
}

Task<void> RecommendAnimeSheetPaging::loadNextPage() {
    if (loading_ || loadingMore_ || !hasMore_) co_return;
    QPointer<RecommendAnimeSheetPaging> self(this);
    const quint64 generation = generation_;
    loadingMore_ = true;
    emit changed();
    std::exception_ptr failure;
    QList<AnimeDetails> page;
    try {
        page = co_await loader_(PageRequest{filter_, search_, received_, kPageSize});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != self->generation_) co_return;
    self->loadingMore_ = false;
    if (failure) {
        self->error_ = failureText(failure);
    } else {
        self->titles_ = mergeTitles(self->titles_ + page);
        self->received_ += int(page.size());
        self->hasMore_ = page.size() >= kPageSize;
    }
    emit self->changed();
}

void RecommendAnimeSheetPaging::onListScrolled(bool attached, double offset, double maxExtent) {
    if (!attached) return;
    const double remaining = std::max(maxExtent - offset, 0.0);
    if (remaining < kNearEnd) loadNextPage();
}

}  // namespace quorvinel
