#include "core/ui/form_factor_context.h"

#include "core/settings/app_settings.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr double kTabletShortestSide = 600;
constexpr double kTvReferenceWidth = 1920;
constexpr double kTvReferenceHeight = 1080;
constexpr double kTvScaleMin = 0.72;
constexpr double kTvScaleMax = 1.18;
constexpr int kMessagesTab = 4;
constexpr double kWideMinWidth = 1040;
constexpr double kWideMinHeight = 620;

// Phones and tablets are told apart by size only where neither the TV nor
// the desktop test applies.
bool allowsSizeRule(TargetPlatform platform) { return !isDesktopPlatform(platform); }

}  // namespace

TargetPlatform currentTargetPlatform() {
#if defined(Q_OS_WIN)
    return TargetPlatform::Windows;
#elif defined(Q_OS_MACOS)
    return TargetPlatform::MacOs;
#elif defined(Q_OS_ANDROID)
    return TargetPlatform::Android;
#elif defined(Q_OS_IOS)
    return TargetPlatform::Ios;
#else
    return TargetPlatform::Linux;
#endif
}

bool isDesktopPlatform(TargetPlatform platform) {
    return platform == TargetPlatform::Windows || platform == TargetPlatform::Linux || platform == TargetPlatform::MacOs;
}

FormFactorContext::FormFactorContext(QSizeF mediaSize, double devicePixelRatio, TargetPlatform platform,
                                     AppUiMode uiMode, std::optional<AppLayoutScopeData> layoutScope, bool tvDevice)
    : mediaSize_(mediaSize),
      devicePixelRatio_(devicePixelRatio),
      platform_(platform),
      uiMode_(uiMode),
      layoutScope_(std::move(layoutScope)),
      tvDevice_(tvDevice) {}

FormFactorContext FormFactorContext::of(const QQuickItem* item) {
    std::optional<AppLayoutScopeData> scope = layoutScopeOf(item);
    const QQuickWindow* window = item ? item->window() : nullptr;
    QSizeF media = window ? QSizeF(window->size()) : QSizeF();
    if (scope) media = scope->scaledSize;  // pages below the scope see its scaled size
    const double ratio = window ? window->effectiveDevicePixelRatio() : 1.0;
    // No desktop platform is a TV device.
    return FormFactorContext(media, ratio, currentTargetPlatform(), AppSettings::instance().uiMode(), std::move(scope),
                             false);
}

bool FormFactorContext::isTv() const {
    switch (uiMode_) {
    case AppUiMode::Tv: return true;
    case AppUiMode::Auto: return tvDevice_;
    default: return false;
    }
}

bool FormFactorContext::isDesktop() const {
    switch (uiMode_) {
    case AppUiMode::Desktop: return true;
    case AppUiMode::Auto: return !isTv() && isDesktopPlatform(platform_);
    default: return false;
    }
}

bool FormFactorContext::isTablet() const {
    switch (uiMode_) {
    case AppUiMode::Tablet: return true;
    case AppUiMode::Auto:
        return !isTv() && !isDesktop() && allowsSizeRule(platform_) && shortestSide() >= kTabletShortestSide;
    default: return false;
    }
}

bool FormFactorContext::isPhone() const {
    switch (uiMode_) {
    case AppUiMode::Mobile: return true;
    case AppUiMode::Auto: return !isTv() && !isDesktop() && !isTablet();
    default: return false;
    }
}

QSizeF FormFactorContext::viewSize() const { return layoutScope_ ? layoutScope_->unscaledSize : mediaSize_; }

double FormFactorContext::shortestSide() const {
    const QSizeF size = viewSize();
    return std::min(size.width(), size.height());
}

AppFormFactor FormFactorContext::effectiveFormFactor() const {
    if (isTv()) return AppFormFactor::Tv;
    if (isDesktop()) return AppFormFactor::Desktop;
    if (isTablet()) return AppFormFactor::Tablet;
    return AppFormFactor::Phone;
}

double FormFactorContext::tvUiScale() const {
    if (!isTv()) return 1.0;
    const double width = mediaSize_.width();
    const double height = mediaSize_.height();
    // A side that is zero, negative or not a number counts as the reference.
    const double widthRatio = width > 0 ? width / kTvReferenceWidth : 1.0;
    const double heightRatio = height > 0 ? height / kTvReferenceHeight : 1.0;
    const double ratio = widthRatio < heightRatio ? widthRatio : heightRatio;
    return std::clamp(ratio, kTvScaleMin, kTvScaleMax);
}

double FormFactorContext::tvScaled(double value, double max, double min) const {
    if (!isTv()) return value;
    // Crossed bounds give the minimum rather than undefined behaviour.
    return std::max(min, std::min(value * tvUiScale(), max));
}

double FormFactorContext::devicePixelDensity() const {
    double density = devicePixelRatio_;
    const double scale = layoutScope_ ? layoutScope_->scale : 1.0;
    if (scale > 0) density /= scale;
    return std::isfinite(density) && density > 0 ? density : 1.0;
}

namespace {

// A screen of at most 300 dots per inch (Android's 160 a logical pixel).
bool lowDensity(const FormFactorContext& context) { return context.devicePixelDensity() * 160 <= 300; }

}  // namespace

int FormFactorContext::tvGridColumns(double width) const {
    if (!isTv()) return 3;
    if (!std::isfinite(width) || width <= 0) return 4;
    if (lowDensity(*this)) {
        if (width >= 3000) return 8;
        if (width >= 2600) return 7;
        if (width >= 2200) return 6;
    }
    if (width >= 1840) return 6;
    if (width >= 1480) return 5;
    if (width >= 1040) return 4;
    return 3;
}

double FormFactorContext::tvGridSpacing(int columns) const {
    if (!isTv()) return 16;
    if (columns >= 7) return tvScaled(10, 12, 8);
    if (columns >= 5) return tvScaled(12, 16, 8);
    return tvScaled(16, 20, 10);
}

double FormFactorContext::tvGridTileRatio(int columns) const {
    if (!isTv()) return 1.12;
    if (columns >= 7) return 1.24;
    if (columns >= 5) return 1.18;
    return 1.12;
}

double FormFactorContext::contentMaxWidth() const {
    if (isTv()) {
        const double width = mediaSize_.width();
        if (width >= 3000) return 1980;
        if (width >= 2200) return 1900;
        if (width >= 1600) return 1800;
        return 1600;
    }
    if (isDesktop()) return 1560;
    if (isTablet()) return 1200;
    return mediaSize_.width();
}

double FormFactorContext::tvContentMaxWidth() const {
    if (isTv() && lowDensity(*this)) {
        const double width = mediaSize_.width();
        if (width >= 3200) return 3120;
        if (width >= 2800) return 2840;
        if (width >= 2400) return 2440;
    }
    return contentMaxWidth();
}

bool useWideDesktopLayout(const FormFactorContext& context, bool messagesCompactMode, int selectedTab) {
    if (messagesCompactMode && selectedTab == kMessagesTab) return false;
    if (!context.isDesktop()) return false;
    const QSizeF size = context.viewSize();
    return size.width() >= kWideMinWidth && size.height() >= kWideMinHeight;
}

}  // namespace quorvinel

namespace quorvinel {

QMarginsF FormFactorContext::pagePadding() const {
    if (isTv()) {
        const double h = tvScaled(28, 36, 14);
        const double v = tvScaled(18, 24, 10);
        return QMarginsF(h, v, h, v);
    }
    if (isDesktop()) return QMarginsF(24, 12, 24, 12);
    if (isTablet()) return QMarginsF(16, 8, 16, 8);
    return QMarginsF();
}

QColor themedOverlayColor(bool darkTheme, const QColor& surface, double darkOpacity, double lightOpacity,
                          const std::optional<QColor>& color) {
    QColor base = color && color->alphaF() > 0.01 ? *color : surface;
    base.setAlphaF(std::clamp(darkTheme ? darkOpacity : lightOpacity, 0.0, 1.0));
    return base;
}

QColor backdropAwareSurfaceColor(bool hasBackdrop, bool darkTheme, const QColor& surface, double darkOpacity,
                                 double lightOpacity, const std::optional<QColor>& base) {
    if (hasBackdrop) return themedOverlayColor(darkTheme, surface, darkOpacity, lightOpacity, base);
    return base ? *base : surface;
}

}  // namespace quorvinel
