#pragma once

// Small state hooks of screens of other areas, kept here so each screen
// calls one tested rule: the watch-room creation sheet's first player
// choice, the synopsis block's expansion, the photo viewer's disposal order,
// the wheel scene's foreground flag, the leaderboard's decoration refresh
// and the recommendation sheet's paging.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

namespace quorvinel {

// Voice when no episode has a link and the title has a voice-over link.
WatchRoomPlayerType initialWatchRoomPlayerType(const AnimeDetails& title);

// Whether an expanded synopsis stays expanded when the block shows `next`
// in place of `previous`: same title and same description.
bool synopsisStaysExpanded(const AnimeDetails& previous, const AnimeDetails& next);
// "Читать далее" collapsed, "Свернуть" expanded (untranslated).
QString synopsisToggleLabel(bool expanded);
// Collapsed: 4 lines; expanded: 0, no limit.
int synopsisMaxLines(bool expanded);

// The wheel scene's foreground flag: true at creation, then whether the
// last lifecycle change was to resumed.
class ForegroundFlag {
public:
    bool value() const { return value_; }
    // True when the flag changed (the scene rebuilds and re-applies its
    // throttled push and looping animations).
    bool onLifecycleChanged(bool resumed);

private:
    bool value_ = true;
};

// The leaderboard's start: the decoration catalogue refreshed without
// force, then `rebuild` while `screen` still lives.
Task<void> refreshDecorationsThenRebuild(QPointer<QObject> screen, std::function<void()> rebuild);

// One entry per usable item (an id of 1 or more and a non-empty title), at
// the place of its first occurrence, with its last record.
template <typename Item, typename IdOf, typename TitleOf>
QList<Item> mergePagedTitles(const QList<Item>& items, IdOf idOf, TitleOf titleOf) {
    QList<Item> merged;
    QHash<qint64, qsizetype> at;
    for (const Item& item : items) {
        const qint64 id = idOf(item);
        if (id < 1 || QString(titleOf(item)).trimmed().isEmpty()) continue;
        const auto found = at.constFind(id);
        if (found != at.cend()) {
            merged[*found] = item;
        } else {
            at.insert(id, merged.size());
            merged.append(item);
        }
    }
    return merged;
}

// What every recommendation sheet's paging shares, whatever its items: the
// counters, the load generation, the last failure and the signals.
class RecommendAnimeSheetPagingState : public QObject {
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;
    static constexpr double kNearEnd = 280;

    using QObject::QObject;

    // Less than 280 left to the end of the scroll extent (a negative
    // remainder counts as 0).
    static bool nearEnd(double offset, double maxExtent);

    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    // The server's entries so far, unusable ones included: the next start.
    int received() const { return received_; }
    quint64 generation() const { return generation_; }
    // The last load's failure; a later next page leaves it recorded.
    const std::exception_ptr& failure() const { return failure_; }
    QString error() const;
    // The sheet closed: answers still on their way are dropped, no load starts.
    void dispose();
    bool disposed() const { return disposed_; }

signals:
    void changed();
    // A next page failed: more may still follow.
    void nextPageFailed();

protected:
    bool loading_ = false;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    bool disposed_ = false;
    int received_ = 0;
    quint64 generation_ = 0;
    std::exception_ptr failure_;
};

// The recommendation sheet's list of the user's own titles, paged: pages of
// 30 asked from the count the server has sent so far, each page counted
// before `merge` leaves out what cannot be shown, so a broken entry neither
// ends the paging nor makes the next start ask for titles twice.
template <typename Item, typename Filter = QString>
class RecommendAnimeSheetPaging : public RecommendAnimeSheetPagingState {
public:
    struct PageRequest {
        Filter filter;
        QString search;  // trimmed
        int start = 0;
        int limit = kPageSize;
        bool operator==(const PageRequest&) const = default;
    };
    using PageLoader = std::function<Task<QList<Item>>(PageRequest)>;
    // The shown items from the shown ones followed by a page.
    using Merge = std::function<QList<Item>(const QList<Item>&)>;

    RecommendAnimeSheetPaging(PageLoader loader, Merge merge, QObject* parent = nullptr)
        : RecommendAnimeSheetPagingState(parent), loader_(std::move(loader)), merge_(std::move(merge)) {}

    const QList<Item>& items() const { return items_; }

    // A new generation: every earlier answer is dropped.
    Task<void> loadFirstPage(Filter filter, QString search) {
        if (disposed_) co_return;
        QPointer<RecommendAnimeSheetPaging> self(this);
        const quint64 generation = ++generation_;
        filter_ = filter;
        search_ = search.trimmed();
        loading_ = true;
        loadingMore_ = false;
        failure_ = nullptr;
        items_.clear();
        received_ = 0;
        hasMore_ = true;
        emit changed();
        std::exception_ptr failure;
        QList<Item> page;
        try {
            page = co_await loader_(PageRequest{filter_, search_, 0, kPageSize});
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || generation != self->generation_) co_return;
        self->loading_ = false;
        if (failure) {
            self->failure_ = failure;
        } else {
            self->items_ = self->merge_(page);
            self->received_ = int(page.size());
            self->hasMore_ = page.size() >= kPageSize;
        }
        emit self->changed();
    }

    // Asks nothing while a page loads or when no more may follow.
    Task<void> loadNextPage() {
        if (disposed_ || loading_ || loadingMore_ || !hasMore_) co_return;
        QPointer<RecommendAnimeSheetPaging> self(this);
        const quint64 generation = generation_;
        loadingMore_ = true;
        emit changed();
        std::exception_ptr failure;
        QList<Item> page;
        try {
            page = co_await loader_(PageRequest{filter_, search_, received_, kPageSize});
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || generation != self->generation_) co_return;
        self->loadingMore_ = false;
        if (failure) {
            self->failure_ = failure;
        } else {
            self->items_ = self->merge_(self->items_ + page);
            self->received_ += int(page.size());
            self->hasMore_ = page.size() >= kPageSize;
        }
        emit self->changed();
        if (failure) emit self->nextPageFailed();
    }

    // The list's scroll listener.
    void onListScrolled(bool attached, double offset, double maxExtent) {
        if (attached && nearEnd(offset, maxExtent)) loadNextPage();
    }

private:
    PageLoader loader_;
    Merge merge_;
    Filter filter_{};
    QString search_;
    QList<Item> items_;
};

}  // namespace quorvinel
