#pragma once

// Debian 12's Mesa (22.3) software rasteriser, llvmpipe, checks every
// OpenGL context of the process for a use of a texture or buffer each time
// one is uploaded, read back or shown, walking the other contexts' queued
// scenes without their owners' lock. A context that recycles a finished
// scene on its own thread meanwhile frees the blocks the walk is reading:
// the render threads' segfaults in swrast_dri.so. (Later Mesa locks each
// scene for the walk.) Each window draws on a render thread of its own, so
// the windows that draw while another does (the main one and the floating
// parts' own windows) take turns at their frames here: a window's render
// thread takes the turn before it renders and gives it back once its frame
// has been shown.
//
// The turn is taken after the scene is synchronised, when the interface
// thread goes on by itself; a window's first frame after it is shown keeps
// the interface thread waiting until it ends, so that one may wait for the
// frame of the window drawing before it, no more. The interface thread never
// waits for the turn: windows drawn on it draw one after another anyway.

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QWaitCondition>

#include <chrono>

class QQuickWindow;

namespace quorvinel {

class RenderTurns : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLongestWait{2000};

    static RenderTurns& instance();

    // From the interface thread: the window's frames take turns from now
    // on (again: nothing changes).
    void follow(QQuickWindow* window);
    bool follows(const QQuickWindow* window) const;

    // Any thread: waits until the turn is free or `owner`'s already, or
    // takes it over after kLongestWait.
    void take(const void* owner);
    bool tryTake(const void* owner);
    // Any thread: gives the turn back if `owner` has it.
    void give(const void* owner);
    // A followed window grabbed with QQuickWindow::grabWindow() renders
    // outside a frame: whoever grabbed it gives the grab's turn back once the
    // picture is in, before anything that could wait for a render thread. A
    // frame the window began since keeps its own turn.
    void giveAfterGrab(const QQuickWindow* window);

    const void* holder() const;
    // Threads waiting for the turn now.
    int waiting() const;

private:
    RenderTurns() = default;
    void frameBegins(const void* owner);
    void frameEnds(const void* owner);
    void release();

    mutable QMutex mutex_;
    QWaitCondition free_;
    const void* holder_ = nullptr;
    // The holder took the turn inside a frame of its own.
    bool holderInFrame_ = false;
    QSet<const void*> inFrame_;
    int waiting_ = 0;
};

}  // namespace quorvinel
