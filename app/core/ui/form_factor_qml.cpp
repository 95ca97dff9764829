#include "core/ui/form_factor_qml.h"

#include "core/settings/app_settings.h"
#include "core/ui/floating_nav_bar_metrics.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

FormFactorAttached::FormFactorAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {
    connect(&AppSettings::instance(), &AppSettings::changed, this, &FormFactorAttached::refresh);
    connect(&AppLayoutScopeSignals::instance(), &AppLayoutScopeSignals::changed, this, &FormFactorAttached::refresh);
    if (item_) {
        connect(item_, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            watchWindow(window);
            refresh();
        });
        watchWindow(item_->window());
    }
    last_ = answers();
}

FormFactorContext FormFactorAttached::context() const { return FormFactorContext::of(item_); }

double FormFactorAttached::tvScaledAt(double, double value, double max, double min) const {
    return context().tvScaled(value, max, min);
}

double FormFactorAttached::tvGridSpacingAt(double, int columns) const { return context().tvGridSpacing(columns); }

FormFactorAttached::Answers FormFactorAttached::answers() const {
    const FormFactorContext c = context();
    return Answers{c.effectiveFormFactor(), c.shortestSide(), c.tvUiScale(), useWideDesktopLayout(c, false, -1),
                   c.contentMaxWidth(), c.tvContentMaxWidth(), navBarContentPadding()};
}

double FormFactorAttached::navBarContentPadding() const {
    if (!item_) return 0;
    const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(item_);
    return bar.visible ? bar.contentBottomPadding : 0;
}

void FormFactorAttached::watchWindow(QQuickWindow* window) {
    disconnect(widthConnection_);
    disconnect(heightConnection_);
    disconnect(screenConnection_);
    if (!window) return;
    widthConnection_ = connect(window, &QWindow::widthChanged, this, &FormFactorAttached::refresh);
    heightConnection_ = connect(window, &QWindow::heightChanged, this, &FormFactorAttached::refresh);
    screenConnection_ = connect(window, &QWindow::screenChanged, this, &FormFactorAttached::refresh);
}

void FormFactorAttached::refresh() {
    const Answers now = answers();
    if (now == last_) return;
    last_ = now;
    emit changed();
}

}  // namespace quorvinel

#include "moc_form_factor_qml.cpp"
