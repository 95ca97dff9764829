#include "profile/views/profile_view_rules.h"

#include "core/media_view/app_media_sources.h"
#include "core/texts/translate.h"
#include "core/users/user_profile.h"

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

bool isDefaultProfileBackground(const QString& path) {
    return path.trimmed().startsWith(QLatin1String("assets/default_backgrounds/"));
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
