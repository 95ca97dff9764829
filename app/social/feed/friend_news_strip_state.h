#pragma once

// The friends' news strip: one bubble per friend with a recent post, newest
// first, marked while its newest post has not been opened here; a tap opens
// that friend's posts, "Лента" the whole friends' news.

#include "core/async/task.h"
#include "core/posts/friend_stories.h"
#include "core/posts/friends_feed_api.h"
#include "core/posts/user_post.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace quorvinel {

// 0.78 of the visible width, clamped to 120..260.
double friendStripStep(double visibleWidth);
// The offset one step towards `direction` (+1, −1), within 0..maxExtent.
double friendStripTarget(double offset, double visibleWidth, double maxExtent, int direction);

class FriendNewsStripState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantList stories READ storyRows NOTIFY changed)
    Q_PROPERTY(int storyCount READ storyCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // No story once loading has finished: the strip takes no space.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool scrollButtons READ scrollButtons NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY scrollChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY scrollChanged)

public:
    static constexpr int kFirstLoadLimit = 60;

    explicit FriendNewsStripState(QObject* parent = nullptr);
    ~FriendNewsStripState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    const QList<FriendStory>& stories() const { return stories_; }
    QVariantList storyRows() const;
    int storyCount() const { return int(stories_.size()); }
    bool loading() const { return loading_; }
    bool shown() const { return loading_ || !stories_.isEmpty(); }
    bool scrollButtons() const { return stories_.size() > 3; }
    bool canGoBack() const { return canGoBack_; }
    bool canGoForward() const { return canGoForward_; }
    const FriendStorySeenStore::SeenMap& seen() const { return seen_; }

    Q_INVOKABLE void openStory(int index);
    Q_INVOKABLE void openFeed();
    // After every scroll change, the first frame and a load.
    Q_INVOKABLE void updateScroll(bool hasPosition, double offset, double maxExtent);
    Q_INVOKABLE double stepTarget(double offset, double visibleWidth, double maxExtent, int direction) const {
        return friendStripTarget(offset, visibleWidth, maxExtent, direction);
    }

    Task<void> _load();
    Task<void> _openStory(int index);

signals:
    void viewChanged();
    void changed();
    void scrollChanged();
    // The view updates the buttons after its next frame.
    void loaded();

private:
    void _setSource(QList<UserPost> posts);

    QPointer<QQuickItem> view_;
    bool started_ = false;
    quint64 generation_ = 0;
    QList<UserPost> source_;
    QList<FriendStory> stories_;
    FriendStorySeenStore::SeenMap seen_;
    bool loading_ = true;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
};

}  // namespace quorvinel
