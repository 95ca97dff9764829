#include "core/ui/view_insets.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QQuickWindow* firstQuickWindowForInsets() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
    }
    return nullptr;
}

// The keyboard rectangle is in the focus window's logical coordinates; the
// part of the window below its top edge is covered.
double inputMethodInset(const QQuickWindow* window) {
    const QInputMethod* input = QGuiApplication::inputMethod();
    if (!window || !input || !input->isVisible()) return 0;
    const QRectF keyboard = input->keyboardRectangle();
    if (!keyboard.isValid() || keyboard.isEmpty()) return 0;
    const double covered = std::clamp(window->height() - keyboard.top(), 0.0, double(window->height()));
    return covered * window->devicePixelRatio();
}

}  // namespace

ViewInsets& ViewInsets::instance() {
    static ViewInsets* const insets = new ViewInsets;
    return *insets;
}

ViewInsets::ViewInsets() {
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &ViewInsets::changed);
        connect(input, &QInputMethod::visibleChanged, this, &ViewInsets::changed);
    }
}

double ViewInsets::physicalBottomInset(const QQuickWindow* window) const {
    const double inset = source_ ? source_(window) : inputMethodInset(window);
    return std::isfinite(inset) && inset > 0 ? inset : 0;
}

void ViewInsets::setSourceForTesting(Source source) {
    source_ = std::move(source);
    emit changed();
}

double logicalViewInset(double physical, double devicePixelRatio) {
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0) return 0;
    return physical / devicePixelRatio;
}

double viewBottomInset(const QQuickWindow* window) {
    if (!window) return 0;
    return logicalViewInset(ViewInsets::instance().physicalBottomInset(window), window->devicePixelRatio());
}

double firstViewKeyboardInset() {
    const QQuickWindow* window = firstQuickWindowForInsets();
    if (!window) return 0;
    const double ratio = window->devicePixelRatio();
    return logicalViewInset(ViewInsets::instance().physicalBottomInset(window), ratio == 0 ? 1.0 : ratio);
}

}  // namespace quorvinel

#include "moc_view_insets.cpp"
