#include "settings/settings_section_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::settings {

LayoutPreviewShape layoutPreviewShape(const QString& mode) {
    if (mode == u"description") return {QStringLiteral("description"), 0, 0, 0};
    if (mode == u"list") return {QStringLiteral("list"), 0, 0, 0};
    if (mode == u"grid6") return {QStringLiteral("grid"), 6, 0.54, 5};
    if (mode == u"grid4") return {QStringLiteral("grid"), 4, 0.62, 6};
    if (mode == u"grid3") return {QStringLiteral("grid"), 3, 0.72, 8};
    return {QStringLiteral("grid"), 2, 0.72, 8};
}

double layoutPreviewTileAlpha(int index) { return 0.13 + 0.03 * double(((index % 3) + 3) % 3); }

bool chinaTileUsesSwitch(double width) { return width >= kChinaTileSwitchMinWidth; }

bool landscapeRowIsWide(double width) { return width >= kLandscapeRowWideMinWidth; }

double launcherIconTileWidth(double available) {
    if (!std::isfinite(available) || available <= 0) return 0;
    return available >= kLauncherTilesSideBySideMinWidth ? (available - 12) / 2 : available;
}

double interfacePreviewBubbleWidth(double available) {
    const double w = std::isfinite(available) && available > 0 ? available : 320;
    if (w <= 120) return w;
    return std::clamp(0.78 * w, 120.0, w);
}

double displayedScale(double scale) {
    if (!std::isfinite(scale)) return 1.0;
    return std::clamp(scale, 0.5, 3.0);
}

QString scalePercentText(double scale) {
    return QString::number(qint64(std::round(displayedScale(scale) * 100))) + u'%';
}

}  // namespace quorvinel::settings
