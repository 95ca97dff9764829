#pragma once

// The controls a host screen shares with the users' feed it embeds: the
// filter set and whether a post may be written, kept in step by the feed,
// and the feed's three actions the host's own buttons run (the home
// screen's side panel edits the set and runs them).

#include "core/posts/feed_filters.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

class UserFeedControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the host screen")
    // Value names: "all", "newest", "oldest", "polls", "quizzes".
    Q_PROPERTY(QStringList filters READ filterNames NOTIFY changed)
    Q_PROPERTY(bool canPost READ canPost NOTIFY changed)
    Q_PROPERTY(bool bound READ bound NOTIFY changed)

public:
    struct Callbacks {
        std::function<void(const FeedFilterSet&)> onFilterChanged;
        std::function<void()> onNewPost;
        std::function<void()> onRefresh;
    };

    explicit UserFeedControls(QObject* parent = nullptr);

    const FeedFilterSet& filters() const { return filters_; }
    QStringList filterNames() const { return feedFilterNames(filters_); }
    bool canPost() const { return canPost_; }
    bool bound() const { return bool(callbacks_.onFilterChanged || callbacks_.onNewPost || callbacks_.onRefresh); }
    const Callbacks& callbacks() const { return callbacks_; }

    // The feed's side. `update` keeps the set when none is given and
    // notifies only when the members or `canPost` changed.
    void update(bool canPost, std::optional<FeedFilterSet> filters = std::nullopt);
    void bind(bool canPost, const FeedFilterSet& filters, Callbacks callbacks);
    void unbind();

    // The host's side.
    FeedFilterSet toggle(FriendFeedFilter filter) const { return toggleFeedFilter(filters_, filter); }
    // The toggled set is stored, then handed to the feed in every case.
    void select(FriendFeedFilter filter);
    // Runs the feed's new post action only while `canPost`.
    Q_INVOKABLE void requestNewPost();
    Q_INVOKABLE void requestRefresh();
    // The host hands over any combination; the feed reloads with it.
    void requestFilters(const FeedFilterSet& filters);

    // For QML, by value name.
    Q_INVOKABLE void select(const QString& filter);
    Q_INVOKABLE QStringList toggle(const QString& filter) const;
    Q_INVOKABLE void requestFilters(const QStringList& filters);
    // The panel's option rows: all when the set holds it.
    Q_INVOKABLE bool isChosen(const QString& filter) const;
    // The menu's check marks: all only for exactly {all}.
    Q_INVOKABLE bool isActive(const QString& filter) const;
    Q_INVOKABLE QString primary() const { return enums::enumValueName(primaryFeedFilter(filters_)); }
    Q_INVOKABLE QString summary(const QString& searchText) const { return feedFilterSummary(searchText, filters_); }
    Q_INVOKABLE QString label(const QString& filter) const;

signals:
    void changed();

private:
    FeedFilterSet filters_{FriendFeedFilter::All};
    bool canPost_ = false;
    Callbacks callbacks_;
};

}  // namespace quorvinel
