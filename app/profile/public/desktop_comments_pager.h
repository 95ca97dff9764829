#pragma once

// The desktop comments pager's position and its one pending request for more
// comments: two cards a page, the arrows, the dots and the update step that
// follows a new card list (revealNextPage), kept pure so its cases can be
// checked with a table.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

struct CommentsPagerInputs {
    int cards = 0;
    bool loading = false;
    bool hasMore = false;
};

struct CommentsPagerPosition {
    int page = 0;
    bool loadRequested = false;
    bool revealNextPage = false;
    bool operator==(const CommentsPagerPosition&) const = default;
};

// ceil(cards / 2).
int commentsPageCount(int cards);
bool commentsPagerCanLoadMore(const CommentsPagerInputs& inputs, const CommentsPagerPosition& position);

struct CommentsPagerStep {
    CommentsPagerPosition position;
    // The page view must jump (after the frame, without animation).
    bool jump = false;
};
// The update step from the old inputs to the new ones. `viewPage` is the
// attached page view's rounded page (none when not attached).
CommentsPagerStep revealNextPage(const CommentsPagerPosition& position, const CommentsPagerInputs& before,
                                 const CommentsPagerInputs& after, std::optional<int> viewPage);

class DesktopCommentsPagerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY changed)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY changed)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY changed)
    Q_PROPERTY(bool nextLoadsMore READ nextLoadsMore NOTIFY changed)

public:
    using QObject::QObject;

    int page() const { return position_.page; }
    int pageCount() const { return commentsPageCount(inputs_.cards); }
    bool canLoadMore() const { return commentsPagerCanLoadMore(inputs_, position_); }
    bool previousEnabled() const { return position_.page >= 1; }
    bool nextEnabled() const { return !nextLoadsMore() || canLoadMore(); }
    // The next arrow stands on the last page: it asks for more.
    bool nextLoadsMore() const { return position_.page + 1 >= pageCount(); }
    const CommentsPagerPosition& position() const { return position_; }

    // The screen's new values (all three at once); the first call only takes them.
    Q_INVOKABLE void update(int cards, bool loading, bool hasMore, int viewPage = -1);
    // Clamped; the page changes at once and the view animates there.
    Q_INVOKABLE void goToPage(int page);
    // The user swiped the view onto a page.
    Q_INVOKABLE void pageReported(int page);
    Q_INVOKABLE void previous() { goToPage(position_.page - 1); }
    Q_INVOKABLE void next();
    Q_INVOKABLE void requestMore(bool revealNext);

signals:
    void changed();
    void loadMore();
    void animateTo(int page);
    void jumpTo(int page);

private:
    CommentsPagerInputs inputs_;
    bool hasInputs_ = false;
    CommentsPagerPosition position_;
};

}  // namespace quorvinel
