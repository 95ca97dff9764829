#pragma once

// The users' feed filter that the home screen owns and shares with the
// embedded feed and the desktop feed panel: the filter set and whether a
// post may be written. Its panels arrive with the feed.

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

#include <functional>

namespace quorvinel::home {

class FeedFilterController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QStringList filters READ filters NOTIFY changed)
    Q_PROPERTY(bool canCreatePost READ canCreatePost NOTIFY changed)

public:
    explicit FeedFilterController(QObject* parent = nullptr);

    // Empty or holding "all": {"all"}; "newest" with "oldest" keeps "oldest".
    static QStringList normalizeFilters(const QStringList& filters);

    QStringList filters() const { return filters_; }
    bool canCreatePost() const { return canCreatePost_; }

    struct Actions {
        std::function<void()> onNewPost;
        std::function<void(const QStringList&)> onFiltersChanged;
        std::function<void()> onRefresh;
    };
    void attach(bool canCreatePost, const QStringList& filters, Actions actions);
    void sync(bool canCreatePost, const QStringList* filters = nullptr);
    const Actions& actions() const { return actions_; }

signals:
    void changed();

private:
    QStringList filters_{QStringLiteral("all")};
    bool canCreatePost_ = false;
    Actions actions_;
};

}  // namespace quorvinel::home
