#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace quorvinel {

// Work a view starts at once but the first frame does not show (a request,
// a picture under the boot screen) waits here while start-up holds the gate:
// from the view tree's start until its first frame is drawn, or a hidden
// start has reached that point. Outside start-up (tests, tools) it is open.
// UI thread only.
class FirstFrameGate {
public:
    static void hold();
    // Opens the gate and runs what waited, in the order it came.
    static void release();
    static bool isHeld();
    // Runs `work` now when the gate is open, else once it opens; dropped if
    // a given `context` is gone by then.
    static void whenOpen(QObject* context, std::function<void()> work);
};

}  // namespace quorvinel
