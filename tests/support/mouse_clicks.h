#pragma once

// Left clicks and drags delivered to a window as the window system would: a press and a
// release at one scene point. A click on an item waits until the item stands where it is
// clicked, shown there: a click aimed while the layout still moved lands on whatever lay
// there before.

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <optional>

namespace quorvinel::test {

// Asks the window for a frame and waits until it is drawn (its layout done first);
// false when none comes.
inline bool nextFrame(QQuickWindow& window) {
    QObject receiver;
    bool drawn = false;
    // The render thread, where there is one, says it through the receiver's queue.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &receiver, [&] { drawn = true; });
    window.update();
    return spinUntil([&] { return drawn; });
}

// The ticks of this thread's animation clock, counted while it lives: at each
// one every running Qt and QML animation moves on, all together.
class AnimationTicks : public QAbstractAnimation {
public:
    AnimationTicks() { start(); }
    int duration() const override { return -1; }
    int count() const { return count_; }

protected:
    void updateCurrentTime(int time) override {
        if (time != last_) ++count_;
        last_ = time;
    }

private:
    int count_ = 0;
    int last_ = 0;
};

// Draws frames until one comes after a tick of the animation clock: frames can
// come faster than the clock ticks (offscreen a frame takes a few ms, the clock
// ticks every 16), and an item that slides stands still over such a frame. False
// when no frame or no tick comes (a test that steps the animations itself
// holds the clock).
inline bool nextFrameAfterTick(QQuickWindow& window, const AnimationTicks& ticks) {
    const int before = ticks.count();
    return spinUntil([&] { return nextFrame(window) && ticks.count() > before; });
}

// Whether a press at that scene point reaches `item` as far as showing goes:
// the item is shown and no item around it clips the point away (a rail still
// sliding open shows only part of its buttons). A point aimed beside the item
// (a list's margin) is the test's own choice.
inline bool shownAt(const QQuickItem* item, QPointF scenePoint) {
    if (!item->isVisible()) return false;
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->clip() && !at->contains(at->mapFromScene(scenePoint))) return false;
    }
    return true;
}

// Waits until nothing in the window waits for its layout (polish) and `local` of
// `item` stays at one scene point over a frame and a tick of the animation clock,
// inside the window and shown there: that point, or nothing (a failure recorded)
// when the item never stands still there.
inline std::optional<QPointF> settledPoint(QQuickWindow& window, QQuickItem* item, QPointF local) {
    if (!item) {
        ADD_FAILURE() << "no item to click";
        return std::nullopt;
    }
    QPointer<QQuickItem> alive(item);
    const auto at = [&] { return item->mapToScene(local); };
    const auto inside = [&](QPointF p) { return p.x() >= 0 && p.y() >= 0 && p.x() < window.width() && p.y() < window.height(); };
    // A window just shown lays its items out once it is exposed; one never
    // shown lays out nothing, and its items stand where they are.
    if (window.isVisible() && !spinUntil([&] { return window.isExposed(); }))
        ADD_FAILURE() << "the window to click in was never exposed";
    QPointF last = at();
    if (!window.isExposed()) {
        if (inside(last)) return last;
        ADD_FAILURE() << "the item to click lies at " << last.x() << ", " << last.y() << ", outside the window ("
                      << window.width() << "x" << window.height() << ")";
        return std::nullopt;
    }
    AnimationTicks ticks;
    bool ticked = true;
    const bool settled = spinUntil([&] {
        if (!alive) return true;
        last = at();
        ticked = nextFrameAfterTick(window, ticks);
        if (!ticked || !alive) return !alive;
        return !QQuickTest::qIsPolishScheduled(&window) && at() == last && inside(last) && shownAt(item, last);
    });
    if (!alive) {
        ADD_FAILURE() << "the item to click went away while its layout settled";
        return std::nullopt;
    }
    if (!settled) {
        ADD_FAILURE() << "the item to click never stood still and shown inside the window (" << window.width()
                      << "x" << window.height() << "): last at " << last.x() << ", " << last.y()
                      << (QQuickTest::qIsPolishScheduled(&window) ? ", its layout still pending" : "")
                      << (!item->isVisible() ? ", hidden" : !shownAt(item, last) ? ", clipped away" : "")
                      << (!ticked ? ", no tick of the animation clock came" : "");
        return std::nullopt;
    }
    return last;
}

// At the item's centre, once it stands still.
inline std::optional<QPointF> settledCentre(QQuickWindow& window, QQuickItem* item) {
    return settledPoint(window, item, item ? QPointF(item->width() / 2, item->height() / 2) : QPointF());
}

// A stamp for an event sent straight to a window, after every stamp before it as
// the window system's are: a press stamped before an earlier test's events reads as
// held for ages, and a tap handler takes it for a long press.
inline ulong nextEventStamp(ulong step = 16) {
    static ulong stamp = 1000;
    return stamp += step;
}

// A click at a window point, once the window's layout is done: what lies there is
// what the layout put there.
inline void clickAt(QQuickWindow& window, QPointF at) {
    if (window.isVisible() && !spinUntil([&] { return window.isExposed(); }))
        ADD_FAILURE() << "the window to click in was never exposed";
    if (window.isExposed() && !spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&window); }))
        ADD_FAILURE() << "the window's layout never settled before a click at " << at.x() << ", " << at.y();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    press.setTimestamp(nextEventStamp());
    QGuiApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at), Qt::LeftButton, {}, {});
    release.setTimestamp(nextEventStamp());
    QGuiApplication::sendEvent(&window, &release);
}

// At `local` in the item (its centre by default), once it stands there; false (a
// failure recorded, no click) when it never does.
inline bool click(QQuickWindow& window, QQuickItem* item, std::optional<QPointF> local = std::nullopt) {
    const std::optional<QPointF> at =
        local ? settledPoint(window, item, *local) : settledCentre(window, item);
    if (!at) return false;
    clickAt(window, *at);
    return true;
}

// The item `find` returns once it returns one item over a whole frame: a view
// made again meanwhile (a new revision's, a theme's) replaces the item first
// found, and a click on that one goes nowhere. Null (a failure recorded) when
// it never holds.
template <class Find>
QQuickItem* itemThatStays(QQuickWindow& window, Find find) {
    QPointer<QQuickItem> seen;
    const bool kept = spinUntil([&] {
        QQuickItem* now = find();
        const bool same = now && now == seen;
        seen = now;
        return nextFrame(window) && same && find() == now;
    });
    if (!kept) ADD_FAILURE() << (seen ? "the item to click was made again frame after frame" : "no item to click");
    return kept ? seen.data() : nullptr;
}

// The scene point at `local` of the item `find` returns, once it stays there over a
// frame and a tick of the animation clock with the layout done, whichever item `find`
// returns: a row made again meanwhile puts its new control where the first stood.
// Nothing (a failure recorded) when it never holds.
template <class Find>
std::optional<QPointF> pointThatStays(QQuickWindow& window, Find find, QPointF local) {
    std::optional<QPointF> last;
    AnimationTicks ticks;
    const bool kept = spinUntil([&] {
        QQuickItem* before = find();
        if (!before) return false;
        const QPointF at = before->mapToScene(local);
        if (!nextFrameAfterTick(window, ticks)) return false;
        QQuickItem* now = find();
        const bool same = now && now->mapToScene(local) == at && !QQuickTest::qIsPolishScheduled(&window);
        last = at;
        return same;
    });
    if (!kept) ADD_FAILURE() << "the item to click never stood still";
    return kept ? last : std::nullopt;
}

// A click on that item, once it also stands still.
template <class Find>
bool clickFound(QQuickWindow& window, Find find) {
    QQuickItem* item = itemThatStays(window, find);
    return item && click(window, item);
}

// As click(), through QTest: the events stamped after those before them, as the
// window system stamps them (two clicks in a row make no double click).
inline bool clickStamped(QQuickWindow& window, QQuickItem* item, std::optional<QPointF> local = std::nullopt,
                         Qt::KeyboardModifiers modifiers = {}) {
    const std::optional<QPointF> at =
        local ? settledPoint(window, item, *local) : settledCentre(window, item);
    if (!at) return false;
    QTest::mouseClick(&window, Qt::LeftButton, modifiers, at->toPoint());
    return true;
}

// A left-button drag from one scene point to another in `steps` moves.
inline void dragAt(QQuickWindow& window, QPointF from, QPointF to, int steps = 8) {
    QMouseEvent press(QEvent::MouseButtonPress, from, from, window.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&window, &press);
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / steps);
        QMouseEvent move(QEvent::MouseMove, at, at, window.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, window.mapToGlobal(to), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&window, &release);
}

}  // namespace quorvinel::test
