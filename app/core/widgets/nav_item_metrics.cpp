#include "core/widgets/nav_item_metrics.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

// A width that is not a number counts as wide (no layout known yet).
bool narrow(double width) { return width < kNavCompactWidth; }
double labelSizeFor(double width) { return width >= 380 ? 10.5 : 10; }

}  // namespace

NavBarItemMetrics navBarItemMetrics(double availableWidth, bool compact) {
    NavBarItemMetrics m;
    m.compactSizes = compact || narrow(availableWidth);
    m.iconSize = m.compactSizes ? 21 : 22;
    m.labelSize = labelSizeFor(availableWidth);
    m.topInset = m.compactSizes ? 9 : 10;
    m.bottomInset = m.compactSizes ? 9 : 8;
    return m;
}

NavBarProfileItemMetrics navBarProfileItemMetrics(double avatarSize, bool hasFrame, bool compact,
                                                  double availableWidth) {
    NavBarProfileItemMetrics m;
    const double s = std::isfinite(avatarSize) && avatarSize > 0 ? avatarSize : 0;
    m.compactSizes = compact || narrow(availableWidth);
    m.frameExtra = hasFrame ? 13 : 7;
    m.boxWidth = s + m.frameExtra + 16;
    m.boxHeight = s + m.frameExtra + 7;
    m.height = std::clamp((compact ? 7 : 20) + s + m.frameExtra, 70.0, 92.0);
    m.lvlSize = m.compactSizes ? 6.5 : 7;
    m.levelSize = m.compactSizes ? 9 : 10;
    m.labelSize = labelSizeFor(availableWidth);
    return m;
}

QString navBarProfileTooltip(const QString& levelTitle, int level) {
    return levelTitle + QStringLiteral(" · ") + translateText(QStringLiteral("LVL")) + QLatin1Char(' ') +
           QString::number(level);
}

QString unreadCountBadgeText(int count) {
    if (count <= 0) return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

}  // namespace quorvinel
