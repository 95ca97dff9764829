#include "core/ui/render_turns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QQuickWindow>
#include <QThread>

namespace quorvinel {
namespace {

const char kFollowed[] = "quorvinelRenderTurns";

bool onInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

RenderTurns& RenderTurns::instance() {
    static RenderTurns* const turns = new RenderTurns;
    return *turns;
}

void RenderTurns::follow(QQuickWindow* window) {
    if (!window || follows(window)) return;
    window->setProperty(kFollowed, true);
    const void* owner = window;
    // All on the render thread, as the frame goes.
    connect(window, &QQuickWindow::beforeFrameBegin, this, [this, owner] { frameBegins(owner); },
            Qt::DirectConnection);
    connect(
        window, &QQuickWindow::beforeRendering, this,
        [this, owner] {
            if (!onInterfaceThread()) take(owner);
        },
        Qt::DirectConnection);
    const auto ends = [this, owner] { frameEnds(owner); };
    connect(window, &QQuickWindow::afterFrameEnd, this, ends, Qt::DirectConnection);
    connect(window, &QQuickWindow::sceneGraphAboutToStop, this, ends, Qt::DirectConnection);
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, ends, Qt::DirectConnection);
    connect(window, &QObject::destroyed, this, ends, Qt::DirectConnection);
}

bool RenderTurns::follows(const QQuickWindow* window) const {
    return window && window->property(kFollowed).toBool();
}

void RenderTurns::take(const void* owner) {
    if (!owner) return;
    QMutexLocker lock(&mutex_);
    if (holder_ == owner) return;
    ++waiting_;
    // A turn never given back (a grab nobody answered) holds the others
    // up only this long: the interface thread may be waiting for one of
    // them, and the holder's next frame for the interface thread.
    const QDeadlineTimer deadline(kLongestWait);
    while (holder_ && free_.wait(&mutex_, deadline)) {
    }
    --waiting_;
    holder_ = owner;
    holderInFrame_ = inFrame_.contains(owner);
}

bool RenderTurns::tryTake(const void* owner) {
    if (!owner) return false;
    QMutexLocker lock(&mutex_);
    if (holder_ && holder_ != owner) return false;
    if (holder_ != owner) holderInFrame_ = inFrame_.contains(owner);
    holder_ = owner;
    return true;
}

void RenderTurns::give(const void* owner) {
    QMutexLocker lock(&mutex_);
    if (owner && holder_ == owner) release();
}

void RenderTurns::giveAfterGrab(const QQuickWindow* window) {
    QMutexLocker lock(&mutex_);
    if (window && holder_ == window && !holderInFrame_) release();
}

void RenderTurns::frameBegins(const void* owner) {
    QMutexLocker lock(&mutex_);
    inFrame_.insert(owner);
    // A grab's turn left behind ends with the window's next frame.
    if (holder_ == owner) release();
}

void RenderTurns::frameEnds(const void* owner) {
    QMutexLocker lock(&mutex_);
    inFrame_.remove(owner);
    if (holder_ == owner) release();
}

void RenderTurns::release() {
    holder_ = nullptr;
    holderInFrame_ = false;
    free_.wakeOne();
}

const void* RenderTurns::holder() const {
    QMutexLocker lock(&mutex_);
    return holder_;
}

int RenderTurns::waiting() const {
    QMutexLocker lock(&mutex_);
    return waiting_;
}

}  // namespace quorvinel
