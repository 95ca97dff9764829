#include "core/ui/soft_shadow.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double clean(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// Share of a band of width `band` (centred on 0) covered at offset t from
// its centre after a Gaussian blur of deviation sigma.
double blurredBand(double t, double band, double sigma) {
    const auto cdf = [sigma](double x) { return 0.5 * std::erfc(-x / (sigma * std::sqrt(2.0))); };
    return cdf(t + band / 2) - cdf(t - band / 2);
}

}  // namespace

double shadowSigmaForBlur(double blurRadius) {
    const double blur = clean(blurRadius);
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

std::vector<SoftShadowLayer> softShadowLayers(double blurRadius, double opacity, double shorterSide, int count) {
    const double alpha = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    const double sigma = shadowSigmaForBlur(blurRadius);
    const double band = clean(shorterSide);
    if (sigma <= 0) return {SoftShadowLayer{0, alpha}};

    const int n = std::max(2, count);
    const double outer = 2 * sigma;
    // A layer never shrinks past the centre line, nor deeper inside than the
    // blur reaches: a large shape keeps all its layers near its edge, where
    // the profile changes, instead of one band there and the rest hidden.
    const double inner = -std::min(band / 2, outer);
    const double step = (outer - inner) / n;
    std::vector<SoftShadowLayer> layers;
    layers.reserve(n);
    double composedSoFar = 0;
    for (int i = 0; i < n; ++i) {
        const double spread = outer - i * step;
        // The band between this layer's edge and the next is covered by
        // this layer and those outside it; it should show the profile at
        // its middle (the innermost band at the centre line).
        const double probe = i == n - 1 ? inner : spread - step / 2;
        const double target = std::min(alpha * blurredBand(band / 2 + probe, band, sigma), alpha);
        const double remaining = 1 - composedSoFar;
        const double own = remaining > 0 ? std::clamp(1 - (1 - std::max(target, composedSoFar)) / remaining, 0.0, 1.0)
                                         : 0.0;
        layers.push_back(SoftShadowLayer{spread, own});
        composedSoFar = 1 - (1 - composedSoFar) * (1 - own);
    }
    return layers;
}

double composedShadowOpacity(const std::vector<SoftShadowLayer>& layers, double distance) {
    double clear = 1;
    for (const SoftShadowLayer& layer : layers)
        if (distance < layer.spread) clear *= 1 - layer.opacity;
    return 1 - clear;
}

QVariantList SoftShadowLayers::layers(double blurRadius, double opacity, const QSizeF& size, double cornerRadius,
                                      const QPointF& offset, const QColor& color) const {
    const double width = clean(size.width()), height = clean(size.height());
    QVariantList out;
    for (const SoftShadowLayer& layer : softShadowLayers(blurRadius, opacity, std::min(width, height))) {
        const double w = std::max(0.0, width + 2 * layer.spread), h = std::max(0.0, height + 2 * layer.spread);
        QColor fill = color;
        fill.setAlphaF(float(layer.opacity));
        out << QVariantMap{{QStringLiteral("x"), offset.x() - layer.spread},
                           {QStringLiteral("y"), offset.y() - layer.spread},
                           {QStringLiteral("width"), w},
                           {QStringLiteral("height"), h},
                           {QStringLiteral("radius"), std::clamp(clean(cornerRadius) + layer.spread, 0.0, std::min(w, h) / 2)},
                           {QStringLiteral("color"), fill}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_soft_shadow.cpp"
