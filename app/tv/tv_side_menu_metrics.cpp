#include "tv/tv_side_menu_metrics.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::tv {

bool tvSideMenuForcedIconsOnly(QSizeF screen) {
    const double width = screen.width();
    const double height = screen.height();
    const double shortest = std::min(width, height);
    const double longest = std::max(width, height);
    return height <= 600 || (height <= 720 && width <= 960) || (shortest <= 520 && longest <= 1100);
}

TvSideMenuMetrics tvSideMenuMetrics(const FormFactorContext& c, const QString& setting, QSizeF screen,
                                    double availableHeight) {
    TvSideMenuMetrics m;
    const bool small = tvSideMenuForcedIconsOnly(screen);
    m.mode = small ? QStringLiteral("icons_only") : setting;
    m.iconsOnly = m.mode == u"icons_only";
    m.forced = m.iconsOnly && small;
    m.showIcon = m.mode != u"standard";
    m.showLabel = !m.iconsOnly;

    double height = availableHeight;
    if (!std::isfinite(height) || height <= 0) height = screen.height();
    // A screen height that is no number either leaves the menu at full size.
    m.compact = height <= (m.iconsOnly ? 620 : 790);
    m.tight = m.compact && height <= (m.iconsOnly ? 540 : 670);
    m.welcomeShown = !m.iconsOnly && !m.compact;

    if (m.forced) m.width = c.tvScaled(96, 108, 82);
    else if (m.iconsOnly) m.width = c.tvScaled(116, 132, 96);
    else m.width = c.tvScaled(286, 324, 236);

    if (m.compact) {
        m.horizontalPadding = m.forced ? 8 : c.tvScaled(12, 14, 6);
        m.verticalPadding = m.tight ? 8 : c.tvScaled(12, 14, 6);
        m.itemGap = m.tight ? 4 : c.tvScaled(6, 7, 3);
        m.headerGap = c.tvScaled(10, 12, 4);
    } else {
        m.horizontalPadding = c.tvScaled(18, 22, 14);
        m.verticalPadding = c.tvScaled(20, 24, 14);
        m.itemGap = c.tvScaled(10, 12, 8);
        m.headerGap = c.tvScaled(22, 26, 14);
    }
    m.welcomeGap = c.tvScaled(8, 10, 6);
    m.headerTitle = m.iconsOnly ? QStringLiteral("QV") : QStringLiteral("Quorvinel TV");
    if (m.compact) m.headerFontSize = c.tvScaled(m.iconsOnly ? 18 : 19, 21, 15);
    else if (m.forced) m.headerFontSize = c.tvScaled(20, 22, 18);
    return m;
}

}  // namespace quorvinel::tv

#include "moc_tv_side_menu_metrics.cpp"
