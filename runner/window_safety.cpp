#include "window_safety.h"

#include "core/channels/method_channel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace quorvinel::runner {

namespace {
const QString kWindowSafetyChannel = QStringLiteral("quorvinel/window_safety");
}

QRect clampRectToWorkArea(const QRect& window, const QRect& workArea) {
    // Right and bottom are exclusive edges here, as in the platform's rectangles.
    const int areaLeft = workArea.x();
    const int areaTop = workArea.y();
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    const int availableWidth = std::max(1, workArea.width());
    const int availableHeight = std::max(1, workArea.height());
    const int width = std::min(std::max(1, window.width()), availableWidth);
    const int height = std::min(std::max(1, window.height()), availableHeight);
    const int left = std::max(areaLeft, std::min(window.x(), areaRight - width));
    const int top = std::max(areaTop, std::min(window.y(), areaBottom - height));
    return QRect(left, top, width, height);
}

void clampWindowToWorkArea(QWindow* window) {
    if (!window) return;
    const Qt::WindowStates states = window->windowStates();
    if (states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = window->frameGeometry();
    const QRect clamped = clampRectToWorkArea(frame, screen->availableGeometry());
    if (clamped == frame) return;
    // Frame margins stay as they are: move the frame, size the client area.
    const QMargins margins = window->frameMargins();
    window->setFramePosition(clamped.topLeft());
    window->resize(clamped.width() - margins.left() - margins.right(),
                   clamped.height() - margins.top() - margins.bottom());
}

void registerWindowSafetyChannel(QWindow* window) {
    QPointer<QWindow> target(window);
    MethodChannel::setHandler(kWindowSafetyChannel, [target](const QString& method, const QVariant&) -> Task<QVariant> {
        if (method != QStringLiteral("fitToWorkArea")) throw methodNotImplemented(kWindowSafetyChannel, method);
        clampWindowToWorkArea(target.data());
        co_return QVariant(true);
    });
}

void unregisterWindowSafetyChannel() { MethodChannel::removeHandler(kWindowSafetyChannel); }

}  // namespace quorvinel::runner
