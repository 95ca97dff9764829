#include "profile/public/desktop_comments_pager.h"

#include <algorithm>

namespace quorvinel {

int commentsPageCount(int cards) { return cards <= 0 ? 0 : (cards + 1) / 2; }

bool commentsPagerCanLoadMore(const CommentsPagerFields& fields, const CommentsPagerPosition& position) {
    return fields.hasMore && !fields.loading && !position.loadRequested;
}

void DesktopCommentsPagerState::update(int cards, bool loading, bool hasMore, int viewPage) {
    const CommentsPagerFields now{std::max(0, cards), loading, hasMore};
    if (!hasInputs_) {
        hasInputs_ = true;
        inputs_ = now;
        emit changed();
        return;
    }
    const CommentsPagerFields before = inputs_;
    inputs_ = now;
    const CommentsPagerUpdate step =
        commentsPagerUpdate(before, now, position_, viewPage >= 0 ? std::optional<int>(viewPage) : std::nullopt);
    position_ = step.position;
    emit changed();
    if (step.jump) emit jumpTo(position_.currentPage);
}

void DesktopCommentsPagerState::goToPage(int page) {
    const int count = pageCount();
    if (count == 0) return;
    const int target = std::clamp(page, 0, count - 1);
    if (target == position_.currentPage) return;
    position_.currentPage = target;
    emit changed();
    emit animateTo(target);
}

void DesktopCommentsPagerState::pageReported(int page) {
    if (page == position_.currentPage || page < 0) return;
    position_.currentPage = page;
    emit changed();
}

void DesktopCommentsPagerState::next() {
    if (!nextLoadsMore()) goToPage(position_.currentPage + 1);
    else requestMore(true);
}

void DesktopCommentsPagerState::requestMore(bool revealNext) {
    if (!canLoadMore()) return;
    position_.loadRequested = true;
    position_.advanceAfterLoad = revealNext;
    emit changed();
    emit loadMore();
}

}  // namespace quorvinel

#include "moc_desktop_comments_pager.cpp"
