#include "profile/public/profile_view_hooks.h"

#include "core/session/user_session.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

ProfileBackgroundLayerState::ProfileBackgroundLayerState(QObject* parent) : QObject(parent) {}

void ProfileBackgroundLayerState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        refreshDecorCatalogIfStale();
        rebuild();
    });
    refreshDecorCatalogIfStale();
}

void ProfileBackgroundLayerState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    disconnect(&UserSession::instance(), nullptr, this, nullptr);
}

void ProfileBackgroundLayerState::rebuild() {
    if (!started_ || disposed_) return;
    ++buildCount_;
    emit rebuilt();
}

void ProfileBackgroundLayerState::refreshDecorCatalogIfStale() {
    const ProfileDecorRefresher refresher = ProfileDecorRefresher::current();
    if (refresher.isFresh() || inFlight_) return;
    // The catalogue shares one load between callers and never fails.
    Task<void> load = refresher.refresh();
    inFlight_ = load;
    launch([self = QPointer(this), load]() -> Task<void> {
        try {
            co_await load;
        } catch (...) {
        }
        if (!self) co_return;
        self->inFlight_.reset();
        self->rebuild();
    });
}

CommentsPagerUpdate commentsPagerUpdate(const CommentsPagerFields& old, const CommentsPagerFields& now,
                                        CommentsPagerPosition position, std::optional<int> pagerPosition) {
    if ((old.loading && !now.loading) || old.commentCount != now.commentCount || !now.hasMore)
        position.loadRequested = false;
    const int pages = (std::max(0, now.commentCount) + 1) / 2;
    const int oldPages = (std::max(0, old.commentCount) + 1) / 2;
    int target = 0;
    if (position.advanceAfterLoad && oldPages < pages) {
        // The first page of the new comments.
        target = std::min(oldPages, pages - 1);
        position.advanceAfterLoad = false;
    } else if (pages == 0) {
        target = 0;
        position.advanceAfterLoad = false;
    } else if (position.currentPage < pages) {
        target = std::max(0, position.currentPage);
    } else {
        target = pages - 1;
    }
    CommentsPagerUpdate update;
    const bool settled = target == position.currentPage && (!pagerPosition || *pagerPosition == target);
    position.currentPage = target;
    update.position = position;
    update.jump = !settled;
    return update;
}

}  // namespace quorvinel

#include "moc_profile_view_hooks.cpp"
