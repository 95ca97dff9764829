#pragma once

// The users' feed: one screen for the friends' news, the own posts, another
// user's posts, one hashtag's posts and the site-wide feed, chosen by its
// parameters. It pages the posts in, keeps the host's shared controls in
// step, opens posts and the editor, and applies what they hand back.
//
// Every load carries a generation: a load from the start makes whatever is
// still running stale, so a next page that was in flight never appends to
// the new list. Posts already shown are never added twice, and a next page
// that failed is not asked for again until the user scrolls away from the
// end or taps "Загрузить ещё".

#include "core/async/task.h"
#include "core/posts/feed_filters.h"
#include "core/posts/friends_feed_api.h"
#include "core/posts/user_feed_controls.h"
#include "core/posts/user_post.h"
#include "core/ui/app_toast.h"
#include "social/feed/feed_screen_rules.h"
#include "social/feed/user_post_cards_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvinel {

class UserPostsFeedScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Parameters.
    Q_PROPERTY(double authorUserId READ authorUserIdNumber WRITE setAuthorUserIdNumber NOTIFY parametersChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY parametersChanged)
    Q_PROPERTY(QString hashtag READ hashtag WRITE setHashtag NOTIFY parametersChanged)
    Q_PROPERTY(bool siteFeed READ siteFeed WRITE setSiteFeed NOTIFY parametersChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY parametersChanged)
    Q_PROPERTY(quorvinel::UserFeedControls* controls READ controls WRITE setControls NOTIFY parametersChanged)
    // A list of UserPost from the opener.
    Q_PROPERTY(QVariant initialPosts READ initialPostsValue WRITE setInitialPostsValue NOTIFY parametersChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY parametersChanged)
    // What the view shows.
    Q_PROPERTY(QAbstractListModel* cards READ cards CONSTANT)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY changed)
    Q_PROPERTY(bool canPost READ canPost NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString siteHeaderSubtitle READ siteHeaderSubtitle NOTIFY changed)
    Q_PROPERTY(QStringList filters READ filterNames NOTIFY changed)
    Q_PROPERTY(bool filtered READ filtered NOTIFY changed)
    Q_PROPERTY(QString primaryFilter READ primaryFilter NOTIFY changed)
    // "auth", "loading", "error", "empty" or "list".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(bool showToTop READ showToTop NOTIFY showToTopChanged)
    Q_PROPERTY(double openingPostId READ openingPostIdNumber NOTIFY changed)

public:
    static constexpr int kPageSize = 10;
    static constexpr double kNextPageZone = 280;
    static constexpr double kToTopOffset = 520;
    static constexpr std::chrono::milliseconds kOpenDelay{16};
    static constexpr std::chrono::milliseconds kPublishedNoticeTime{3000};
    static constexpr std::chrono::milliseconds kPublishedNoticeClose{3200};

    explicit UserPostsFeedScreenState(QObject* parent = nullptr);
    ~UserPostsFeedScreenState() override;

    void classBegin() override {}
    void componentComplete() override;

    // Parameters; after the start a change reloads as the host expects.
    const FeedScreenParams& params() const { return params_; }
    void setAuthorUserId(qint64 id);
    double authorUserIdNumber() const { return double(params_.authorUserId); }
    void setAuthorUserIdNumber(double id) { setAuthorUserId(qint64(id)); }
    QString title() const { return params_.title; }
    void setTitle(const QString& title);
    QString hashtag() const { return params_.hashtag; }
    void setHashtag(const QString& hashtag);
    bool siteFeed() const { return params_.siteFeed; }
    void setSiteFeed(bool siteFeed);
    QString searchQuery() const { return params_.searchQuery; }
    void setSearchQuery(const QString& query);
    UserFeedControls* controls() const { return controls_; }
    void setControls(UserFeedControls* controls);
    QVariant initialPostsValue() const { return QVariant::fromValue(initialPosts_); }
    void setInitialPostsValue(const QVariant& posts);
    void setInitialPosts(const QList<UserPost>& posts);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    QAbstractListModel* cards() const { return cards_; }
    const QList<UserPost>& posts() const { return posts_; }
    QString shownTitle() const;
    bool canPost() const;
    bool signedIn() const { return me() > 0; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    std::optional<QString> error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    QString emptyText() const;
    QString siteHeaderSubtitle() const { return feedFilterSummary(params_.searchQuery, filters_); }
    const FeedFilterSet& filters() const { return filters_; }
    QStringList filterNames() const { return feedFilterNames(filters_); }
    bool filtered() const { return filters_ != FeedFilterSet{FriendFeedFilter::All}; }
    QString primaryFilter() const { return enums::enumValueName(primaryFeedFilter(filters_)); }
    QString bodyState() const;
    bool showToTop() const { return showToTop_; }
    std::optional<qint64> openingPostId() const { return openingPostId_; }
    double openingPostIdNumber() const { return openingPostId_ ? double(*openingPostId_) : 0; }
    const FriendsCounters& friendsCounters() const { return counters_; }
    bool nextPageBackedOff() const { return nextPageBackoff_; }
    bool reacting(qint64 postId) const { return reacting_.value(postId) > 0; }

    // The view's actions.
    Q_INVOKABLE void setFilter(const QString& filter);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void scrolled(double offset, double maxExtent);
    Q_INVOKABLE void openPost(double postId, bool focusComments = false);
    Q_INVOKABLE void openAuthor(double postId);
    Q_INVOKABLE void openHashtag(const QString& tag);
    Q_INVOKABLE void react(double postId, const QString& reaction);
    Q_INVOKABLE void createPost();
    Q_INVOKABLE void signedInFromGate();
    Q_INVOKABLE bool isFilterActive(const QString& filter) const;
    Q_INVOKABLE QString filterLabel(const QString& filter) const;
    // The card's layout at its width in the window: see post_card_rules.h.
    Q_INVOKABLE QVariantMap cardLayout(double postId, double cardWidth, double windowWidth, double windowHeight) const;

    // The Part's operations; each completes when its result is applied or dropped.
    Task<void> _load(bool reset);
    void _setFilter(const FeedFilterSet& filters);
    Task<void> _refresh() { return _load(true); }
    Task<void> _openPost(qint64 postId, bool focusComments);
    Task<void> _createPost();
    Task<void> _react(qint64 postId, QString reaction);
    void _applyUpdatedPost(const UserPost& post);
    void _upsertPost(const UserPost& post);
    void _removePost(qint64 postId);

signals:
    void parametersChanged();
    void changed();
    void showToTopChanged();
    // The view jumps its list to the top.
    void jumpToTopRequested();

private:
    qint64 me() const;
    void _syncControls();
    void _bindControls();
    void _markSeen(const QList<UserPost>& posts);
    void _setPosts(QList<UserPost> posts);
    void _paramsChanged(bool reload);
    void _showPublishedNotice();
    const UserPost* _find(qint64 id) const;
    QVariantMap _cardOf(const UserPost& post) const;

    FeedScreenParams params_;
    QPointer<UserFeedControls> controls_;
    QPointer<UserFeedControls> boundControls_;
    QList<UserPost> initialPosts_;
    QPointer<QQuickItem> view_;
    bool started_ = false;

    UserPostCardsModel* cards_ = nullptr;
    QList<UserPost> posts_;
    FeedFilterSet filters_{FriendFeedFilter::All};
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    std::optional<QString> error_;
    FriendsCounters counters_;
    bool showToTop_ = false;
    std::optional<qint64> openingPostId_;
    // Raised by every load from the start; older replies are dropped.
    quint64 generation_ = 0;
    // The server's offset of the next page (items received, duplicates too).
    qint64 nextStart_ = 0;
    bool nextPageBackoff_ = false;
    // Reaction requests still running, per post.
    QHash<qint64, int> reacting_;
};

}  // namespace quorvinel
