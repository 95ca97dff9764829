#include "core/ui/floating_nav_bar_metrics.h"

#include "core/ui/app_layout_scope.h"
#include "core/ui/form_factor_context.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace quorvinel {

bool FloatingNavBarMetrics::isCompactWidth(const NavBarMediaData& media, bool phone, std::optional<QSizeF> layoutSize) {
    const double w = phone ? media.size.width() : (layoutSize ? layoutSize->width() : media.size.width());
    if (w < 320) return true;
    if (w >= 380) return false;
    return media.textScale > 1;
}

FloatingNavBarMetrics FloatingNavBarMetrics::resolve(const NavBarMediaData& media, bool phone, std::optional<bool> compact,
                                                     std::optional<QSizeF> layoutSize) {
    FloatingNavBarMetrics m;
    m.bottomInset = std::max({0.0, media.bottomPadding, media.bottomViewPadding});
    m.compact = compact.value_or(isCompactWidth(media, phone, layoutSize));
    m.visible = shouldShow(phone);
    if (!m.visible) {
        m.overlayBottomPadding = m.bottomInset + 16;
        return m;
    }
    m.sideMargin = m.compact ? 14 : 18;
    m.gap = m.bottomInset > 0 ? 8 : 12;
    m.barHeight = m.compact ? 66 : 74;
    m.contentBottomPadding = m.barHeight + m.gap + m.bottomInset + 14;
    m.overlayBottomPadding = m.barHeight + m.gap + m.bottomInset + 12;
    return m;
}

NavBarMediaData navBarMediaDataOf(const QQuickItem* item) {
    NavBarMediaData media;
    const QQuickWindow* window = item ? item->window() : nullptr;
    if (window) media.size = QSizeF(window->size());
    if (const std::optional<AppLayoutScopeData> scope = layoutScopeOf(item))
        media.textScale = std::isfinite(scope->textScale) && scope->textScale > 0 ? scope->textScale : 1.0;
    return media;
}

FloatingNavBarMetrics floatingNavBarMetricsOf(const QQuickItem* item) {
    const std::optional<AppLayoutScopeData> scope = layoutScopeOf(item);
    std::optional<QSizeF> layoutSize;
    if (scope) layoutSize = scope->scaledSize;
    return FloatingNavBarMetrics::resolve(navBarMediaDataOf(item), FormFactorContext::of(item).isPhone(), std::nullopt,
                                          layoutSize);
}

}  // namespace quorvinel

#include "moc_floating_nav_bar_metrics.cpp"
