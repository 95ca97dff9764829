#include "core/log/log_filters.h"

#include <QLatin1String>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace quorvinel {
namespace {

const LogFilterRegistration missingAssetFilter{QStringLiteral("ignorable missing app asset"), &isIgnorableMissingAsset};

}  // namespace

bool isIgnorableMissingAsset(const QString& contextDescription, const QString& errorText) {
    const QString text = (contextDescription + QLatin1Char('\n') + errorText).toLower();
    // The first is the image loader's own wording; the second is how Qt's
    // network reply words a 404 when a QML Image reports it.
    if (!text.contains(QLatin1String("invalid statuscode: 404")) &&
        !text.contains(QLatin1String("server replied: not found"))) {
        return false;
    }
    // The decorative folders of the profile headers and backgrounds, the
    // daily carousel and the daily wheel.
    static const QLatin1String folders[] = {
        QLatin1String("/app_assets/profile_headers/"), QLatin1String("/app_assets/profile_backgrounds/"),
        QLatin1String("/app_assets/daily_carousel/"),  QLatin1String("/app_assets/daily_wheel/"),
        QLatin1String("/app_assets/wheel/"),           QLatin1String("/app_assets/carousel/"),
    };
    if (std::none_of(std::begin(folders), std::end(folders), [&](QLatin1String f) { return text.contains(f); })) {
        return false;
    }
    static const QLatin1String markers[] = {
        QLatin1String("_preview."), QLatin1String("-preview."), QLatin1String("_thumb."),
        QLatin1String("-thumb."),   QLatin1String("_poster."),  QLatin1String("-poster."),
    };
    if (std::any_of(std::begin(markers), std::end(markers), [&](QLatin1String m) { return text.contains(m); })) {
        return true;
    }
    static const QRegularExpression picture(QStringLiteral(
        R"(/app_assets/(?:profile_headers|profile_backgrounds|daily_carousel|daily_wheel|wheel|carousel)/[^\s\)]+\.(?:jpg|jpeg|png))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return picture.match(text).hasMatch();
}

}  // namespace quorvinel
