#pragma once

// Tells a tap on a link of rendered rich text from a long press on it: one
// pointer is tracked; lifting it before 450 ms is a tap, holding it 450 ms
// runs the long press (when there is a handler; lifting afterwards does
// nothing more), moving beyond the slop or a cancel rejects the gesture.
// A failing callback is reported, never thrown into the pointer handling.

#include "core/async/one_shot_timer.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>

namespace quorvinel {

class LinkPressRecognizer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether a long-press handler is set (QML: a view that handles long presses).
    Q_PROPERTY(bool longPressEnabled READ longPressEnabled WRITE setLongPressEnabled NOTIFY changed)
    // How far the pointer may move before the gesture is rejected; the
    // platform's drag distance unless set.
    Q_PROPERTY(double slop READ slop WRITE setSlop NOTIFY changed)
    Q_PROPERTY(bool tracking READ tracking NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kDeadline{450};

    explicit LinkPressRecognizer(QObject* parent = nullptr);

    bool longPressEnabled() const { return longPressEnabled_ || bool(onLongPress_); }
    void setLongPressEnabled(bool on);
    double slop() const { return slop_; }
    void setSlop(double slop);
    bool tracking() const { return tracking_; }
    bool longPressFired() const { return fired_; }

    void setOnTap(std::function<void()> fn) { onTap_ = std::move(fn); }
    void setOnLongPress(std::function<void()> fn) { onLongPress_ = std::move(fn); }

    Q_INVOKABLE void pointerDown(QPointF position);
    Q_INVOKABLE void pointerMoved(QPointF position);
    Q_INVOKABLE void pointerUp();
    Q_INVOKABLE void pointerCancelled();

signals:
    void changed();
    void tapped();
    void longPressed();

private:
    void deadlinePassed();
    void stop();
    static void guarded(const std::function<void()>& fn, const char* what);

    bool longPressEnabled_ = false;
    double slop_;
    bool tracking_ = false;
    bool fired_ = false;
    QPointF origin_;
    OneShotTimer deadline_;
    std::function<void()> onTap_;
    std::function<void()> onLongPress_;
};

}  // namespace quorvinel
