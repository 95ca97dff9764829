#include "player/opening/controller_disposal.h"

#include "core/async/async.h"
#include "core/async/clock.h"

#include <QObject>

namespace quorvinel::player {

using namespace std::chrono_literals;

Task<void> untilFrameEnd(QPointer<QQuickWindow> window) {
    if (!window || !window->isExposed() || !window->isVisible()) {
        co_await clock::delay(0ms);
        co_return;
    }
    Completer<void> ended;
    // frameSwapped comes from the render thread: the context queues it here.
    auto context = std::make_unique<QObject>();
    const auto finish = [ended] {
        Completer<void> completer = ended;
        if (!completer.isCompleted()) completer.complete();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, context.get(), finish);
    QObject::connect(window, &QWindow::visibleChanged, context.get(), [finish](bool visible) {
        if (!visible) finish();
    });
    QObject::connect(window, &QObject::destroyed, context.get(), finish);
    window->update();
    co_await ended.task();
}

Task<void> disposeController(std::shared_ptr<EpisodeVideoController> controller, bool installed,
                             FrameEnd frameEnd) {
    if (!controller) co_return;
    if (!installed && controller->surfaceMayBeVisible()) {
        try {
            if (frameEnd) co_await frameEnd();
            else co_await clock::delay(0ms);
        } catch (...) {
        }
        co_await clock::delay(kReplacedSurfaceDelay);
    }
    co_await async::ignoringFailure(controller->dispose());
}

}  // namespace quorvinel::player
