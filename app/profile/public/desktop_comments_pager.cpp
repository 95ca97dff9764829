#include "profile/public/desktop_comments_pager.h"

#include <algorithm>

namespace quorvinel {

int commentsPageCount(int cards) { return cards <= 0 ? 0 : (cards + 1) / 2; }

bool commentsPagerCanLoadMore(const CommentsPagerInputs& inputs, const CommentsPagerPosition& position) {
    return inputs.hasMore && !inputs.loading && !position.loadRequested;
}

CommentsPagerStep revealNextPage(const CommentsPagerPosition& position, const CommentsPagerInputs& before,
                                 const CommentsPagerInputs& after, std::optional<int> viewPage) {
    CommentsPagerStep step{position, false};
    CommentsPagerPosition& p = step.position;
    if ((before.loading && !after.loading) || before.cards != after.cards || !after.hasMore) p.loadRequested = false;
    const int oldPages = commentsPageCount(before.cards);
    const int newPages = commentsPageCount(after.cards);
    int target;
    if (p.revealNextPage && newPages > oldPages) {
        target = std::min(oldPages, newPages - 1);
        p.revealNextPage = false;
    } else if (newPages == 0) {
        target = 0;
        p.revealNextPage = false;
    } else if (p.page < newPages) {
        target = p.page;
    } else {
        target = newPages - 1;
    }
    if (target == p.page) {
        step.jump = viewPage && *viewPage != target;
        return step;
    }
    p.page = target;
    step.jump = true;
    return step;
}

void DesktopCommentsPagerState::update(int cards, bool loading, bool hasMore, int viewPage) {
    const CommentsPagerInputs now{std::max(0, cards), loading, hasMore};
    if (!hasInputs_) {
        hasInputs_ = true;
        inputs_ = now;
        emit changed();
        return;
    }
    const CommentsPagerInputs before = inputs_;
    inputs_ = now;
    const CommentsPagerStep step =
        revealNextPage(position_, before, now, viewPage >= 0 ? std::optional<int>(viewPage) : std::nullopt);
    position_ = step.position;
    emit changed();
    if (step.jump) emit jumpTo(position_.page);
}

void DesktopCommentsPagerState::goToPage(int page) {
    const int count = pageCount();
    if (count == 0) return;
    const int target = std::clamp(page, 0, count - 1);
    if (target == position_.page) return;
    position_.page = target;
    emit changed();
    emit animateTo(target);
}

void DesktopCommentsPagerState::pageReported(int page) {
    if (page == position_.page || page < 0) return;
    position_.page = page;
    emit changed();
}

void DesktopCommentsPagerState::next() {
    if (!nextLoadsMore()) goToPage(position_.page + 1);
    else requestMore(true);
}

void DesktopCommentsPagerState::requestMore(bool revealNext) {
    if (!canLoadMore()) return;
    position_.loadRequested = true;
    position_.revealNextPage = revealNext;
    emit changed();
    emit loadMore();
}

}  // namespace quorvinel
