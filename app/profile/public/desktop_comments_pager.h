#pragma once

// The desktop comments pager's position and its one pending request for more
// comments: two cards a page, the arrows and the dots; a new card list goes
// through the pure update step (commentsPagerUpdate).

#include "profile/public/profile_view_hooks.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// ceil(cards / 2).
int commentsPageCount(int cards);
bool commentsPagerCanLoadMore(const CommentsPagerFields& fields, const CommentsPagerPosition& position);

// The pager's state over the update step of commentsPagerUpdate.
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

    int page() const { return position_.currentPage; }
    int pageCount() const { return commentsPageCount(inputs_.commentCount); }
    bool canLoadMore() const { return commentsPagerCanLoadMore(inputs_, position_); }
    bool previousEnabled() const { return position_.currentPage >= 1; }
    bool nextEnabled() const { return !nextLoadsMore() || canLoadMore(); }
    // The next arrow stands on the last page: it asks for more.
    bool nextLoadsMore() const { return position_.currentPage + 1 >= pageCount(); }
    const CommentsPagerPosition& position() const { return position_; }

    // The screen's new values (all three at once); the first call only takes them.
    Q_INVOKABLE void update(int cards, bool loading, bool hasMore, int viewPage = -1);
    // Clamped; the page changes at once and the view animates there.
    Q_INVOKABLE void goToPage(int page);
    // The user swiped the view onto a page.
    Q_INVOKABLE void pageReported(int page);
    Q_INVOKABLE void previous() { goToPage(position_.currentPage - 1); }
    Q_INVOKABLE void next();
    Q_INVOKABLE void requestMore(bool revealNext);

signals:
    void changed();
    void loadMore();
    void animateTo(int page);
    void jumpTo(int page);

private:
    CommentsPagerFields inputs_;
    bool hasInputs_ = false;
    CommentsPagerPosition position_;
};

}  // namespace quorvinel
