#include "tv/tv_frame_steps.h"

#include "core/async/clock.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::tv {

using namespace std::chrono_literals;

void runAfterNextFrame(QQuickItem* item, QObject* guard, std::function<void()> step) {
    QPointer<QObject> alive(guard);
    auto once = std::make_shared<std::function<void()>>(std::move(step));
    auto run = [alive, once] {
        if (!alive || !*once) return;
        const std::function<void()> call = std::move(*once);
        *once = nullptr;
        call();
    };
    QQuickWindow* window = item ? item->window() : nullptr;
    if (window && window->isExposed() && window->isVisible()) {
        QObject::connect(window, &QQuickWindow::frameSwapped, guard, run, Qt::SingleShotConnection);
        window->update();
        return;
    }
    clock::singleShot(0ms, guard, run);
}

}  // namespace quorvinel::tv
