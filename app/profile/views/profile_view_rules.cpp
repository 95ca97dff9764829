#include "profile/views/profile_view_rules.h"

#include "core/decorations/profile_media_paths.h"

#include "core/media_view/app_media_sources.h"
#include "core/texts/translate.h"
#include "core/users/user_profile.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString formatCompactCount(qint64 count) {
    // Integer tenths, so 999,999 reads "1000.0k" rather than rounding up to "1.0m"
    // through a floating-point detour; the unit follows the raw count.
    const auto tenths = [](qint64 n, qint64 unit, const char* suffix) {
        const qint64 t = (n * 10 + unit / 2) / unit;
        return QString::number(t / 10) + QLatin1Char('.') + QString::number(t % 10) + QLatin1String(suffix);
    };
    if (count >= 1'000'000) return tenths(count, 1'000'000, "m");
    if (count >= 1'000) return tenths(count, 1'000, "k");
    return QString::number(count);
}

bool isDefaultProfileBackground(const QString& path) { return isDefaultBackgroundPath(path); }

bool isVideoUrl(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QUrl url(t);
    QString path = url.isValid() && !url.path().isEmpty() ? url.path() : t.section(u'?', 0, 0);
    path = path.toLower();
    for (const char* ext : {".webm", ".mp4", ".m4v", ".mov"})
        if (path.endsWith(QLatin1String(ext))) return true;
    return false;
}

double profileHeaderHeight(bool desktop, bool tablet, bool tv, double width, double shortestSide) {
    if (!std::isfinite(width)) width = 0;
    if (desktop) return 232;
    if (tablet || (tv && shortestSide >= 600)) return std::clamp(width * 0.42, 270.0, 360.0);
    return std::clamp(width * 0.76, 248.0, 320.0);
}

double profileBackdropDimOpacity(double strength, bool dark) {
    if (!std::isfinite(strength)) strength = 0;
    return dark ? std::clamp(strength, 0.0, 0.55) : std::clamp(strength * 0.38, 0.05, 0.16);
}

int profileHeaderDecodeHeight(double height, double devicePixelRatio) {
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double value = std::isfinite(height) ? std::round(height * ratio) : 1;
    return int(std::clamp(value, 1.0, 1440.0));
}

bool isNarrowHeroWidth(double width) { return std::isfinite(width) && width <= 360; }

bool isCompactPhoneLayout(double width, double devicePixelRatio, bool tv) {
    if (tv || std::isnan(width)) return false;
    if (width < 410) return true;
    if (width < 470) return devicePixelRatio >= 2.75;
    return false;
}

bool stacksActivityAndFavorites(double availableWidth, double devicePixelRatio, bool tv) {
    if (tv || std::isnan(availableWidth)) return false;
    return availableWidth < 450 || (availableWidth < 520 && devicePixelRatio >= 2.75);
}

double profileHeroCardBaseHeight(double screenWidth, double devicePixelRatio, bool tv) {
    if (screenWidth < 360) return 92;
    return isCompactPhoneLayout(screenWidth, devicePixelRatio, tv) ? 98 : 106;
}

double profileHeroCardHeight(double base, bool narrow, int actions) {
    if (!std::isfinite(base) || base < 0) base = 0;
    if (!narrow || actions < 1) return base;
    return std::max(base, 30.0 * actions + 6.0 * (actions - 1) + 20);
}

double denseScreenTextScale(double s, double r) {
    if (!std::isfinite(s) || std::isnan(r)) return 1;
    if (s <= 360 && r >= 3.35) return 0.92;
    if (s <= 430 && r >= 2.75) return 0.96;
    if (s <= 470 && r >= 2.45) return 0.98;
    return 1;
}

bool marqueeCaptionOverflows(double textWidth, double availableWidth) {
    if (std::isnan(textWidth) || std::isnan(availableWidth)) return false;
    return textWidth > availableWidth + 2;
}

QString ProfileViewRules::formatCompactCount(double count) const {
    if (!std::isfinite(count)) return QStringLiteral("0");
    return quorvinel::formatCompactCount(static_cast<qint64>(count));
}

QString ProfileViewRules::groupTitle(const QVariant& groupId) const {
    bool ok = false;
    const qint64 id = groupId.toLongLong(&ok);
    return translateText(userGroupTitle(ok ? id : 0, std::nullopt));
}

}  // namespace quorvinel

#include "moc_profile_view_rules.cpp"
