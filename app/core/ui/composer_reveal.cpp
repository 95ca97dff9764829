#include "core/ui/composer_reveal.h"

#include "core/ui/view_insets.h"
#include "core/ui/visibility.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvinel {
namespace {

bool isSized(const QQuickItem* item) {
    return item && item->window() && item->width() > 0 && item->height() > 0;
}

QRectF globalBox(const QQuickItem* item) { return globalRectOf(item, QRectF(0, 0, item->width(), item->height())); }

double number(const QObject* object, const char* name) {
    bool ok = false;
    const double value = object->property(name).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<double> composerRevealTarget(const ComposerRevealGeometry& g) {
    constexpr double margin = ComposerReveal::kMargin;
    const double visibleBottom = g.inset > 0.5 ? g.viewHeight - g.inset : g.list.bottom();
    const double top = g.list.top() + margin;
    const double bottom = std::min(g.list.bottom(), visibleBottom) - margin;
    if (!(bottom > top)) return std::nullopt;  // also NaN

    double wantedTop = g.field.top();
    if (g.bar && g.field.bottom() - g.bar->top() <= bottom - top) wantedTop = g.bar->top();
    double delta = g.field.bottom() - bottom;
    if (delta <= 0) {
        delta = wantedTop - top;
        if (delta >= 0) delta = 0;
    }
    const double low = g.minPosition;
    const double high = std::max(g.minPosition, g.maxPosition);
    const double target = std::clamp(g.position + delta, low, high);
    if (!std::isfinite(target) || !(std::abs(target - g.position) > 0.5)) return std::nullopt;
    return target;
}

ComposerReveal::ComposerReveal(QObject* parent) : QObject(parent) {
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &ComposerReveal::onInsetsChanged);
}

void ComposerReveal::setField(QQuickItem* field) {
    if (field_ == field) return;
    cancelTimer();
    ++generation_;
    disconnect(focusConnection_);
    disconnect(windowConnection_);
    field_ = field;
    if (field_) {
        focusConnection_ = connect(field_, &QQuickItem::activeFocusChanged, this, &ComposerReveal::onFocusChanged);
        windowConnection_ = connect(field_, &QQuickItem::windowChanged, this, &ComposerReveal::watchWindow);
    }
    watchWindow(field_ ? field_->window() : nullptr);
    lastInset_ = currentInset();
    emit fieldChanged();
}

void ComposerReveal::setBar(QQuickItem* bar) {
    if (bar_ == bar) return;
    bar_ = bar;
    emit barChanged();
}

void ComposerReveal::setFlickable(QQuickItem* flickable) {
    if (flickable_ == flickable) return;
    flickable_ = flickable;
    emit flickableChanged();
}

bool ComposerReveal::isMounted() const { return field_ && field_->window(); }
bool ComposerReveal::hasFocus() const { return field_ && field_->hasActiveFocus(); }

QQuickItem* ComposerReveal::list() const {
    if (flickable_) return flickable_;
    for (QQuickItem* at = field_ ? field_->parentItem() : nullptr; at; at = at->parentItem()) {
        if (at->inherits("QQuickFlickable")) return at;
    }
    return nullptr;
}

void ComposerReveal::cancelTimer() {
    timer_.stop();
    ticks_ = 0;
}

void ComposerReveal::scheduleReveal() {
    cancelTimer();
    if (!isMounted() || !hasFocus()) return;
    const quint64 generation = ++generation_;
    requestPass(generation);
    timer_.start(kPassInterval, [this, generation] {
        if (isMounted() && hasFocus() && generation == generation_) {
            requestPass(generation);
            if (++ticks_ >= kTimedPasses) cancelTimer();
        } else {
            cancelTimer();
        }
    });
}

// One pass at the end of the next frame, which it asks for.
void ComposerReveal::requestPass(quint64 generation) {
    QQuickWindow* window = field_ ? field_->window() : nullptr;
    if (!window) return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto fired = std::make_shared<bool>(false);
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, connection, fired, generation] {
            if (*fired) return;
            *fired = true;
            disconnect(*connection);
            runPass(generation);
        },
        Qt::QueuedConnection);
    window->update();
}

void ComposerReveal::runPass(quint64 generation) {
    if (!isMounted() || !hasFocus() || generation != generation_) return;
    QQuickItem* flick = list();
    if (!isSized(field_) || !isSized(flick)) return;
    const QQuickWindow* window = field_->window();

    ComposerRevealGeometry g;
    g.field = globalBox(field_);
    if (isSized(bar_)) g.bar = globalBox(bar_);
    g.list = globalBox(flick);
    g.inset = viewBottomInset(window);
    g.viewHeight = window->height();
    g.position = number(flick, "contentY");
    // Flickable's scroll range, margins included.
    g.minPosition = number(flick, "originY") - number(flick, "topMargin");
    g.maxPosition = number(flick, "originY") + number(flick, "contentHeight") + number(flick, "bottomMargin") -
                    number(flick, "height");
    const std::optional<double> target = composerRevealTarget(g);
    if (!target) return;
    QMetaObject::invokeMethod(flick, "cancelFlick");
    flick->setProperty("contentY", *target);
}

void ComposerReveal::onFocusChanged(bool focused) {
    if (focused) {
        scheduleReveal();
        return;
    }
    ++generation_;
    cancelTimer();
}

void ComposerReveal::watchWindow(QQuickWindow* window) {
    for (const auto& c : std::as_const(metricsConnections_)) disconnect(c);
    metricsConnections_.clear();
    if (!window) return;
    metricsConnections_ << connect(window, &QWindow::widthChanged, this, &ComposerReveal::onMetricsChanged)
                        << connect(window, &QWindow::heightChanged, this, &ComposerReveal::onMetricsChanged)
                        << connect(window, &QWindow::screenChanged, this, &ComposerReveal::onMetricsChanged);
}

void ComposerReveal::onMetricsChanged() {
    lastInset_ = currentInset();
    if (hasFocus()) scheduleReveal();
}

double ComposerReveal::currentInset() const {
    return std::max(viewBottomInset(field_ ? field_->window() : nullptr), firstViewKeyboardInset());
}

void ComposerReveal::onInsetsChanged() {
    const double inset = currentInset();
    const bool moved = std::abs(inset - lastInset_) > 0.5;
    lastInset_ = inset;
    if (moved && hasFocus()) scheduleReveal();
}

}  // namespace quorvinel

#include "moc_composer_reveal.cpp"
