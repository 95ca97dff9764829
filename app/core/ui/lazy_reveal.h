#pragma once

// Putting off an expensive block of a long page until it comes near the
// visible part: the watcher checks every 220 ms (and once after the first
// frame) whether its box lies within a margin of the nearest enclosing
// scroll viewport, or of the window without one, and then reveals for good.
// It checks only while shown in a window.
// LazyRevealBuilder.qml builds the content once revealed.

#include "core/async/clock.h"

#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqml.h>

namespace quorvinel {

// `box` in the viewport's coordinates, the viewport from 0 to its height.
bool lazyRevealIsNear(const QRectF& box, double viewportHeight, double margin);
// Without a viewport: the box's top and bottom in the window, the scale of
// one local unit there (the margin scales with it; not a positive finite
// number counts as 1) and the window's height.
bool lazyRevealIsNearWindow(double top, double bottom, double verticalScale, double windowHeight, double margin);

class LazyRevealWatcher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double revealMargin READ revealMargin WRITE setRevealMargin NOTIFY changed)
    Q_PROPERTY(bool deferred READ deferred WRITE setDeferred NOTIFY changed)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)

public:
    static constexpr std::chrono::milliseconds kCheckInterval{220};

    explicit LazyRevealWatcher(QQuickItem* parent = nullptr);
    ~LazyRevealWatcher() override;

    double revealMargin() const { return margin_; }
    void setRevealMargin(double margin);
    bool deferred() const { return deferred_; }
    void setDeferred(bool deferred);
    bool revealed() const { return revealed_ || !deferred_; }
    bool checking() const { return timer_.isActive(); }

    // One visibility check (the timer's tick).
    Q_INVOKABLE void check();

signals:
    void changed();
    void revealedChanged();

protected:
    void componentComplete() override;
    // Checks run only while the box is shown in a window.
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void startChecking();

    double margin_ = 0;
    bool deferred_ = true;
    bool revealed_ = false;
    bool completed_ = false;
    PeriodicTimer timer_;
    QMetaObject::Connection firstFrame_;
};

}  // namespace quorvinel
