#pragma once

// Start and update steps of two public-profile views: the background layer
// keeps the decoration catalogue fresh across account changes, and the
// desktop comments pager keeps its page valid when comments come and go.

#include "core/async/task.h"
#include "core/decorations/profile_decor_refresher.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

class ProfileBackgroundLayerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int buildCount READ buildCount NOTIFY rebuilt)

public:
    explicit ProfileBackgroundLayerState(QObject* parent = nullptr);

    // Follows the signed-in account, then one refresh.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    // Nothing while the catalogue is fresh or this view's refresh runs.
    void refreshDecorCatalogIfStale();
    bool refreshInFlight() const { return inFlight_.has_value(); }
    int buildCount() const { return buildCount_; }

signals:
    // The view draws again.
    void rebuilt();

private:
    void rebuild();

    bool started_ = false;
    bool disposed_ = false;
    std::optional<Task<void>> inFlight_;
    int buildCount_ = 0;
};

// The fields of the comments pager that its update compares.
struct CommentsPagerFields {
    int commentCount = 0;
    bool loading = false;
    bool hasMore = false;
};

struct CommentsPagerPosition {
    int currentPage = 0;
    bool loadRequested = false;
    bool advanceAfterLoad = false;
};

struct CommentsPagerUpdate {
    CommentsPagerPosition position;
    // The pager jumps to position.currentPage after the next frame.
    bool jump = false;
};

// Two comments per page. `pagerPosition`: the attached pager's rounded page,
// none while it is not attached.
CommentsPagerUpdate commentsPagerUpdate(const CommentsPagerFields& old, const CommentsPagerFields& now,
                                        CommentsPagerPosition position, std::optional<int> pagerPosition);

}  // namespace quorvinel
