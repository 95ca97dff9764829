#include "core/images/image_sizing.h"

#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvinel {
namespace {

constexpr int kMinDecodeSide = 24;
constexpr int kMaxDecodeSide = 2048;

bool isKnownSide(double side) { return std::isfinite(side) && side > 0; }

int decodeSide(double side, double ratio) {
    const double scaled = std::ceil(side * ratio);
    return int(std::clamp(scaled, double(kMinDecodeSide), double(kMaxDecodeSide)));
}

}  // namespace

QSize fittedDecodeSize(QSize natural, QSize requested) {
    if (!natural.isValid() || natural.isEmpty()) return natural;
    const bool freeWidth = requested.width() <= 0;
    const bool freeHeight = requested.height() <= 0;
    if (freeWidth && freeHeight) return natural;
    // One given side scales the other with it.
    const QSize box(freeWidth ? INT_MAX : requested.width(), freeHeight ? INT_MAX : requested.height());
    if (natural.width() <= box.width() && natural.height() <= box.height()) return natural;
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

double clampedDecodePixelRatio(double ratio) {
    if (!std::isfinite(ratio)) return 1.0;
    return std::clamp(ratio, 1.0, 2.0);
}

ImageDecodeSize imageDecodeSize(const ImageSizingInput& input) {
    const std::optional<int> width = input.decodeWidth ? input.decodeWidth : input.maxWidth;
    const std::optional<int> height = input.decodeHeight ? input.decodeHeight : input.maxHeight;
    if (width || height) return {width, height};
    if (input.animated) return {};
    const double ratio = clampedDecodePixelRatio(input.devicePixelRatio);
    if (isKnownSide(input.width)) return {decodeSide(input.width, ratio), std::nullopt};
    if (isKnownSide(input.height)) return {std::nullopt, decodeSide(input.height, ratio)};
    return {};
}

bool isAnimatedImageUrl(const QString& address) {
    if (address.isEmpty()) return false;
    QString path;
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.path().isEmpty()) {
        path = url.path();
    } else {
        path = address.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    }
    path = path.toLower();
    return path.endsWith(QLatin1String(".webp")) || path.endsWith(QLatin1String(".gif")) ||
           path.endsWith(QLatin1String(".apng"));
}

}  // namespace quorvinel
