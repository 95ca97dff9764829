#include "core/theme/interface_scale.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

double maxInterfaceScale(QSizeF realSize, InterfaceScaleLayout layout, bool tv) {
    const double w = realSize.width(), h = realSize.height();
    if (tv || !(w > 0) || !(h > 0)) return 1;
    const bool landscape = w > h;
    double fit = 1;
    switch (layout) {
    case InterfaceScaleLayout::Phone:
        fit = landscape ? std::min(w / 640, h / 360) : std::min(w / 360, h / 568);
        break;
    case InterfaceScaleLayout::Tablet:
        fit = landscape ? std::min(w / 840, h / 520) : std::min(w / 600, h / 720);
        break;
    case InterfaceScaleLayout::Other:
        fit = std::min(w / 900, h / 600);
        break;
    }
    if (!std::isfinite(fit)) return 1;
    return std::clamp(fit, 1.0, 3.0);
}

double computeInterfaceScale(const InterfaceScaleInput& input) {
    double requested = input.tv || input.mediaFullscreen ? 1 : input.requested;
    if (!std::isfinite(requested)) requested = 1;
    requested = std::clamp(requested, 0.5, 3.0);
    if (requested <= 1) return std::clamp(requested, 0.5, 1.0);
    return std::clamp(requested, 1.0, maxInterfaceScale(input.realSize, input.layout, input.tv));
}

bool isInterfaceScaled(double scale) { return !(std::abs(scale - 1) <= 0.001); }

SafeInsets widenLandscapeInsets(const SafeInsets& insets, const QMarginsF& gesture, QSizeF size, bool tv) {
    if (tv || !(size.width() > size.height())) return insets;
    const QMarginsF& p = insets.padding;
    const QMarginsF& v = insets.viewPadding;
    const double left = std::max({p.left(), v.left(), gesture.left() >= 24 ? gesture.left() : 0.0});
    const double right = std::max({p.right(), v.right(), gesture.right() >= 24 ? gesture.right() : 0.0});
    if (left <= p.left() + 0.01 && right <= p.right() + 0.01) return insets;
    return SafeInsets{QMarginsF(left, p.top(), right, p.bottom()),
                      QMarginsF(std::max(v.left(), left), v.top(), std::max(v.right(), right), v.bottom())};
}

QMarginsF pageSideSafeArea(const QMarginsF& padding, QSizeF size, bool mediaFullscreen) {
    if (mediaFullscreen || !(size.width() > size.height())) return {};
    return QMarginsF(padding.left(), 0, padding.right(), 0);
}

ImageCacheLimits imageCacheLimitsFor(bool tv) {
    return tv ? ImageCacheLimits{160, 72LL * 1024 * 1024} : ImageCacheLimits{360, 128LL * 1024 * 1024};
}

double pageTextScale(bool tv, double tvUiScale, double fontScale) {
    const double value = tv ? tvUiScale : fontScale;
    if (!std::isfinite(value) || value <= 0) return 1;
    return tv ? std::clamp(value, 0.9, 1.08) : value;
}

PageMedia buildPageMedia(const PageMediaInput& input) {
    // A scale that cannot divide leaves the page at the real size.
    const double scale = std::isfinite(input.scale) && input.scale > 0 ? input.scale : 1;
    PageInsets insets = input.insets;
    if (!input.mediaFullscreen) {
        const SafeInsets widened = widenLandscapeInsets({insets.padding, insets.viewPadding}, insets.gestureInsets,
                                                        input.realSize, input.tv);
        insets.padding = widened.padding;
        insets.viewPadding = widened.viewPadding;
    }
    const auto divided = [scale](const QMarginsF& m) {
        return QMarginsF(m.left() / scale, m.top() / scale, m.right() / scale, m.bottom() / scale);
    };
    PageMedia media;
    media.size = input.realSize / scale;
    media.insets = {divided(insets.padding), divided(insets.viewPadding), divided(insets.viewInsets),
                    divided(insets.gestureInsets)};
    media.textScale = pageTextScale(input.tv, input.tvUiScale, input.fontScale);
    media.sideSafeArea = pageSideSafeArea(media.insets.padding, input.realSize, input.mediaFullscreen);
    return media;
}

}  // namespace quorvinel
