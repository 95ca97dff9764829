#include "shell/home/catalog_content_layout.h"

#include "core/ui/form_factor_context.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::home {
namespace {

// A size that is not a finite number counts as the lower bound.
double clampFinite(double value, double low, double high) {
    if (!std::isfinite(value)) return low;
    return std::clamp(value, low, high);
}

}  // namespace

HomeLayoutSizes HomeLayoutSizes::of(const FormFactorContext& context, bool shown) {
    HomeLayoutSizes sizes;
    sizes.formFactor = context.effectiveFormFactor();
    sizes.shown = shown;
    sizes.mediaSize = context.viewSize();
    const std::optional<AppLayoutScopeData>& scope = context.layoutScope();
    sizes.layoutWidth = scope ? scope->scaledSize.width() : sizes.mediaSize.width();
    const double ratio = context.devicePixelRatio();
    sizes.effectivePixelRatio = scope && scope->scale > 0 ? ratio / scope->scale : ratio;
    return sizes;
}

bool HomeLayoutSizes::wideLandscape() const {
    const bool tabletOrDesktop = formFactor == AppFormFactor::Tablet || formFactor == AppFormFactor::Desktop;
    return tabletOrDesktop && landscape() && std::max(layoutWidth, mediaWidth()) >= 900;
}

SectionTabBarMetrics sectionTabBarMetrics(const HomeLayoutSizes& sizes) {
    SectionTabBarMetrics m;
    m.dense = sizes.densePhone();
    m.large = sizes.largeLayout();
    const auto set = [&m](double height, double padding, double icon, double font, double minChip, double bar,
                          double button) {
        m.barHeight = std::max(28.0, height);
        m.sidePadding = padding;
        m.iconSize = icon;
        m.fontSize = font;
        m.minChipWidth = minChip;
        m.unselectedBarWidth = bar;
        m.layoutButtonHeight = button;
    };
    if (sizes.largeLayout()) {
        set(34, 18, 15, 12.8, 44, 22, 48);
    } else if (sizes.densePhone()) {
        set(sizes.narrow() ? 28 : 30, sizes.narrow() ? 7 : 9, 12.5, 11, 36, 16, 34);
    } else if (sizes.phoneLandscape()) {
        set(28, 8, 13, 11.5, 40, 18, 34);
        if (sizes.narrow()) {
            m.sidePadding = 10;
            m.minChipWidth = 38;
        }
    } else if (sizes.narrow()) {
        set(32, 10, 13, 11.5, 38, 22, 38);
    } else if (sizes.landscape()) {
        set(28, 10, 13, 11.5, 40, 18, 34);
    } else {
        set(36, sizes.layoutWidth < 380 ? 12 : 16, 14, 12.5, 40, 22, 40);
    }
    if (sizes.isDesktop() && sizes.mediaWidth() >= 900) m.sidePadding = 18;
    return m;
}

double sectionChipWidth(double boldLabelWidth, const SectionTabBarMetrics& metrics) {
    const double width = boldLabelWidth + metrics.iconSize + kSectionChipIconGap + 2 * kSectionChipSidePadding +
                         (metrics.dense ? 4 : 6);
    return std::max(metrics.minChipWidth, width);
}

double sectionChipIndicatorWidth(double labelAndIconWidth, const SectionTabBarMetrics& metrics) {
    const double least = metrics.dense ? 30 : (metrics.large ? 36 : 34);
    const double wanted = labelAndIconWidth - (metrics.dense ? 4 : 6);
    return std::clamp(wanted, std::min(least, labelAndIconWidth), std::max(0.0, labelAndIconWidth));
}

QStringList allowedLayoutModes(const HomeLayoutSizes& sizes) {
    if (sizes.wideLandscape() && sizes.isDesktop()) return {"grid6", "grid3", "grid4", "list", "description"};
    if (sizes.wideLandscape()) return {"grid6", "grid3", "list"};
    if (sizes.largeDesktopPortrait()) return {"grid3", "grid4", "list", "description"};
    if (sizes.largeTouchPortrait()) return {"grid3"};
    if (!sizes.largeLayout() && sizes.phoneLandscape()) return {"grid3", "grid4", "list"};
    if (!sizes.largeLayout()) return {"grid2", "grid3", "list"};
    return {"grid3", "list"};
}

QString effectiveLayoutMode(const QString& stored, const QStringList& allowed, bool wideLandscape) {
    if (allowed.isEmpty()) return stored;
    if (allowed.contains(stored)) return stored;
    if (wideLandscape && allowed.contains("grid6")) return QStringLiteral("grid6");
    if ((stored == "grid2" || stored == "grid6") && allowed.contains("grid4")) return QStringLiteral("grid4");
    if ((stored == "grid2" || stored == "grid6" || stored == "grid4") && allowed.contains("grid3")) {
        return QStringLiteral("grid3");
    }
    for (const char* grid : {"grid6", "grid4", "grid3"}) {
        if (allowed.contains(QLatin1String(grid))) return QString::fromLatin1(grid);
    }
    return allowed.first();
}

QString effectiveLayoutMode(const QString& stored, const HomeLayoutSizes& sizes) {
    return effectiveLayoutMode(stored, allowedLayoutModes(sizes), sizes.wideLandscape());
}

double catalogGridCardAspectRatio(int columns, double tileWidth, bool compact, bool phoneLandscape, bool largeLayout) {
    const bool c = compact;
    const double v = clampFinite(tileWidth, 72, 420);
    const double poster = v * 1.5;
    if (columns >= 6) {
        const bool tiny = v < 94, small = v < 165;
        const double titleLines = (c ? (tiny ? 11.2 : 12) : (tiny ? 11.8 : 12.6)) * 1.08 * (small ? 1 : 2);
        const double secondLine = small ? 0 : (c ? 10 : 10.5) * 1.08 + 2;
        const double text = (tiny ? 4 : 5) + titleLines + (c ? (tiny ? 9.2 : 9.8) : (tiny ? 9.8 : 10.3)) * 1.04 +
                            secondLine + (phoneLandscape ? 4 : 6);
        return std::clamp(v / (poster + text), 0.54, 0.64);
    }
    if (columns >= 3) {
        const bool small = v < 165;
        const double titleLines =
            (c ? (small ? 12.2 : 13.5) : (small ? 12.8 : 14)) * (small ? 1.06 : 1.12) * (small ? 1 : 2);
        const double metaLine = (c ? (small ? 9.4 : 10) : (small ? 9.9 : 10.6)) * (small ? 1.02 : 1.08);
        const double secondLine = small ? 0 : (c ? 10 : 10.5) * 1.08 + 2;
        const double text = titleLines + 4 + metaLine + secondLine + (largeLayout ? 6 : 5);
        return largeLayout ? std::clamp(v / (poster + text), 0.5, 0.58) : std::clamp(v / (poster + text), 0.48, 0.56);
    }
    const bool large = v >= 210;
    const double titleLines = (c ? (large ? 13 : 12.4) : (large ? 14 : 13.2)) * 1.15 * 2;
    const double text = (large ? 6 : 5) + titleLines + (c ? (large ? 10 : 9.6) : (large ? 10.6 : 10.2)) * 1.08 +
                        ((c ? 10 : 10.5) * 1.08 + 2) + (large ? 6 : 4);
    return largeLayout ? std::clamp(v / (poster + text), 0.52, 0.59) : std::clamp(v / (poster + text), 0.52, 0.61);
}

double desktopGridCardAspectRatio(int columns, double tileWidth) {
    const double v = clampFinite(tileWidth, 80, 520);
    double text = 0;
    if (columns < 6) {
        text = v >= 360 ? 70 : (v >= 260 ? 68 : 66);
        return std::clamp(v / (v * 1.5 + text), 0.56, 0.6);
    }
    text = v >= 190 ? 42 : (v >= 150 ? 44 : 46);
    return std::clamp(v / (v * 1.5 + text), 0.54, 0.57);
}

int gridColumnsOf(const QString& mode) {
    if (mode == "grid2") return 2;
    if (mode == "grid3") return 3;
    if (mode == "grid4") return 4;
    if (mode == "grid6") return 6;
    return 0;
}

SectionGridMetrics sectionGridMetrics(const QString& mode, double availableWidth, const HomeLayoutSizes& sizes) {
    SectionGridMetrics grid;
    grid.columns = std::max(2, gridColumnsOf(mode));
    const int n = grid.columns;
    const bool compact = sizes.compact();
    const bool large = sizes.largeLayout();
    if ((sizes.formFactor == AppFormFactor::Desktop && sizes.mediaWidth() >= 900) || large) {
        grid.sideInset = 18;
    } else if (sizes.densePhone()) {
        grid.sideInset = 7;
    } else if (compact) {
        grid.sideInset = 8;
    } else {
        grid.sideInset = 10;
    }
    if (n == 2) grid.spacing = compact ? 6 : 8;
    else if (n <= 4) grid.spacing = large || compact ? 6 : 7;
    else grid.spacing = large ? 7 : 4;

    const double width = std::isfinite(availableWidth) ? availableWidth : 0;
    const double inner = std::max(1.0, width - 2 * grid.sideInset);
    grid.tileWidth = std::max(1.0, (inner - (n - 1) * grid.spacing) / n);

    const bool desktopLandscape = sizes.desktopLandscape();
    if (n == 2) {
        grid.aspectRatio = catalogGridCardAspectRatio(n, grid.tileWidth, compact, sizes.phoneLandscape(), large);
    } else if (desktopLandscape) {
        grid.aspectRatio = desktopGridCardAspectRatio(n, grid.tileWidth);
    } else {
        grid.aspectRatio = catalogGridCardAspectRatio(n, grid.tileWidth, compact, sizes.phoneLandscape(), large);
        if (n <= 4 && large && !sizes.landscape() && width < 760) {
            grid.aspectRatio = std::min(grid.aspectRatio + 0.01, 0.58);
        }
    }
    return grid;
}

double groupedSearchCardWidth(const HomeLayoutSizes& sizes) {
    if (sizes.layoutWidth >= 900) return 158;
    if (sizes.landscape() || sizes.layoutWidth >= 380) return 132;
    return 118;
}

double groupedSearchRowHeight(double cardWidth) { return 1.5 * cardWidth + (cardWidth >= 128 ? 50 : 44); }

double groupedSearchCardAspectRatio(double cardWidth, const HomeLayoutSizes& sizes) {
    if (sizes.desktopLandscape()) return desktopGridCardAspectRatio(3, cardWidth);
    return catalogGridCardAspectRatio(3, cardWidth, sizes.compact(), sizes.phoneLandscape(), sizes.largeLayout());
}

bool sideRailDocksOpen(double homeWidth) {
    return std::isfinite(homeWidth) && homeWidth - kSideRailOpenWidth >= kMinColumnBesideOpenRail;
}

double descriptionSideInset(const HomeLayoutSizes& sizes) {
    return sizes.formFactor == AppFormFactor::Desktop && sizes.mediaWidth() >= 900 ? 18 : 8;
}

bool continueWatchingInHeader(const ContinueWatchingHeaderInputs& in, const HomeLayoutSizes& sizes) {
    if (!in.enabled || !in.online || !in.switchOn || !in.hasContent || in.feedTab) return false;
    if (sizes.phoneLandscape() || sizes.formFactor == AppFormFactor::Tablet) return false;
    return !(in.keyboardShown && (sizes.largeLayout() || sizes.phoneLandscape()));
}

bool continueWatchingInTopBar(const ContinueWatchingHeaderInputs& in, const HomeLayoutSizes& sizes) {
    return in.enabled && in.switchOn && in.hasContent
           && (sizes.phoneLandscape() || sizes.formFactor == AppFormFactor::Tablet);
}

}  // namespace quorvinel::home
