#include "desktop/first_frame_watch.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "desktop/process_start_clock.h"

#include <QPointer>
#include <QQuickWindow>

#include <atomic>
#include <memory>

namespace quorvinel {

Task<std::chrono::microseconds> nextFrameSwap(QQuickWindow& window) {
    Completer<std::chrono::microseconds> swapped;
    struct Flags {
        std::atomic<bool> synchronised{false};
        std::atomic<bool> done{false};
    };
    auto flags = std::make_shared<Flags>();
    // Both run on the render thread (with the threaded render loop).
    const auto synced = QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window, [flags] { flags->synchronised = true; },
        Qt::DirectConnection);
    const auto swappedConnection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [flags, swapped, window = &window] {
            if (!flags->synchronised || flags->done.exchange(true)) return;
            const auto elapsed = timeSinceProcessStart();
            QMetaObject::invokeMethod(window, [swapped, elapsed] { swapped.complete(elapsed); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window.update();
    const auto elapsed = co_await swapped.task();
    QObject::disconnect(synced);
    QObject::disconnect(swappedConnection);
    co_return elapsed;
}

Task<std::chrono::microseconds> nextFrameOrUndrawable(QQuickWindow& window) {
    Completer<std::chrono::microseconds> drawn;
    QPointer<QQuickWindow> watched(&window);
    launch([drawn, watched]() -> Task<void> {
        if (!watched) co_return;
        drawn.complete(co_await nextFrameSwap(*watched));
    });
    auto look = std::make_shared<PeriodicTimer>();
    look->start(std::chrono::seconds(5), [drawn, watched] {
        if (!watched || !watched->isExposed()) drawn.complete(timeSinceProcessStart());
    });
    const auto reached = co_await drawn.task();
    look->stop();
    co_return reached;
}

QString firstFrameLogLine(std::chrono::microseconds sinceProcessStart, bool startHidden) {
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceProcessStart).count();
    if (startHidden) return QStringLiteral("Hidden start ready %1 ms after process start (no frame drawn)").arg(ms);
    return QStringLiteral("First frame drawn %1 ms after process start").arg(ms);
}

}  // namespace quorvinel
