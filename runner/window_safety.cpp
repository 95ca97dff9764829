#include "window_safety.h"

#include "core/channels/method_channel.h"
#include "win32/work_area_clamp.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace quorvinel::runner {

namespace {
const QString kWindowSafetyChannel = QStringLiteral("quorvinel/window_safety");
}

namespace {
// Right and bottom are exclusive edges, as in the platform's rectangles.
ScreenRect edgesOf(const QRect& rect) { return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()}; }
}  // namespace

QRect clampRectToWorkArea(const QRect& window, const QRect& workArea) {
    const std::optional<ScreenRect> clamped = ClampToWorkArea(edgesOf(window), edgesOf(workArea));
    if (!clamped) return window;
    return QRect(clamped->left, clamped->top, clamped->right - clamped->left, clamped->bottom - clamped->top);
}

void clampWindowToWorkArea(QWindow* window) {
    if (!window) return;
    const Qt::WindowStates states = window->windowStates();
    // A full-screen window covers the whole screen, bars included: pulling it
    // into the work area would leave media full screen as a framed window.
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
