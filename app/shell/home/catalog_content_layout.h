#pragma once

// The home screen's size tests and the content area's geometry: which card
// layouts a size allows and which one is in effect, the section grid's
// columns, insets, spacing and card aspect ratios, and the grouped search
// rows' card widths. Pure functions of the sizes, so every rule is tested
// with tables.

#include "core/enums/app_enums.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace quorvinel {
class FormFactorContext;
}

namespace quorvinel::home {

struct HomeLayoutSizes {
    AppFormFactor formFactor = AppFormFactor::Phone;
    bool shown = true;
    QSizeF mediaSize;           // the window's logical size
    double layoutWidth = 0;     // the layout scope's scaled width, else the media width
    double effectivePixelRatio = 1;

    // From an item's form factor context; `shown`: the screen is shown.
    static HomeLayoutSizes of(const FormFactorContext& context, bool shown = true);

    double mediaWidth() const { return mediaSize.width(); }
    bool isDesktop() const { return shown && formFactor == AppFormFactor::Desktop; }
    bool isPhone() const { return formFactor == AppFormFactor::Phone; }
    bool landscape() const { return mediaSize.width() > mediaSize.height(); }
    bool phoneLandscape() const { return isPhone() && landscape(); }
    bool largeLayout() const { return !isPhone(); }
    bool wideLandscape() const;
    bool largeDesktopPortrait() const { return isDesktop() && largeLayout() && !landscape(); }
    bool largeTouchPortrait() const { return !isDesktop() && largeLayout() && !landscape(); }
    bool densePhone() const { return effectivePixelRatio >= 2.05 && layoutWidth <= 430 && !largeLayout(); }
    bool narrow() const { return layoutWidth < 350; }
    bool compact() const { return layoutWidth < 380 || densePhone(); }
    bool desktopLandscape() const { return formFactor == AppFormFactor::Desktop && landscape(); }
};

// The layout words (grid2, grid3, grid4, grid6, list, description) a size
// allows, in menu order.
QStringList allowedLayoutModes(const HomeLayoutSizes& sizes);
// The layout shown for the stored word; the stored word itself is kept.
QString effectiveLayoutMode(const QString& stored, const QStringList& allowed, bool wideLandscape);
QString effectiveLayoutMode(const QString& stored, const HomeLayoutSizes& sizes);

// The section tab bar's sizes for a screen size (the first row of its size
// table that applies).
struct SectionTabBarMetrics {
    double barHeight = 36;
    double sidePadding = 16;
    double iconSize = 14;
    double fontSize = 12.5;
    double minChipWidth = 40;
    double unselectedBarWidth = 22;
    double layoutButtonHeight = 40;
    bool dense = false;
    bool large = false;
};
SectionTabBarMetrics sectionTabBarMetrics(const HomeLayoutSizes& sizes);
// A chip: its label measured at weight 800, the icon, the gap and the side
// padding, 6 more (4 on a dense phone), at least the bar's minimum.
double sectionChipWidth(double boldLabelWidth, const SectionTabBarMetrics& metrics);
inline constexpr double kSectionChipIconGap = 5;
inline constexpr double kSectionChipSidePadding = 8;
// The selected chip's indicator: the label and icon less 6 (4 on a dense
// phone), never below 34 (30 dense, 36 large) unless they are narrower.
double sectionChipIndicatorWidth(double labelAndIconWidth, const SectionTabBarMetrics& metrics);

// Width / height of one grid card.
double catalogGridCardAspectRatio(int columns, double tileWidth, bool compact, bool phoneLandscape, bool largeLayout);
double desktopGridCardAspectRatio(int columns, double tileWidth);

struct SectionGridMetrics {
    int columns = 2;
    double sideInset = 10;
    double bottomInset = 6;
    double spacing = 8;
    double tileWidth = 1;
    double aspectRatio = 0.55;
    double tileHeight() const { return tileWidth / aspectRatio; }
};

// 2, 3, 4 or 6 for a grid word; 0 for list and description.
int gridColumnsOf(const QString& mode);
// The grid of `mode` over `availableWidth`.
SectionGridMetrics sectionGridMetrics(const QString& mode, double availableWidth, const HomeLayoutSizes& sizes);

// The grouped search rows: a card's width and a row's height.
double groupedSearchCardWidth(const HomeLayoutSizes& sizes);
double groupedSearchRowHeight(double cardWidth);
// A card of those rows: sized as in a 3-column grid at its width.
double groupedSearchCardAspectRatio(double cardWidth, const HomeLayoutSizes& sizes);

// The desktop side rail (the filters, or the feed panel on the feed tab):
// 344 open, 56 as its folded strip. Open beside the column only while the
// column keeps room for a grid a person can read; a narrower home keeps the
// strip in place and opens the rail over the column instead of crushing
// the search box, the tab bar and the cards.
inline constexpr double kSideRailOpenWidth = 344;
inline constexpr double kSideRailFoldedWidth = 56;
inline constexpr double kMinColumnBesideOpenRail = 600;
bool sideRailDocksOpen(double homeWidth);

// The description cards' side inset.
double descriptionSideInset(const HomeLayoutSizes& sizes);

// Whether the continue-watching block sits in the header panel. Phone
// landscape and tablet layouts open its sheet from the top bar instead;
// an on-screen keyboard on large or landscape layouts leaves no room.
struct ContinueWatchingHeaderInputs {
    bool enabled = false;   // the screen may show its own block
    bool online = false;
    bool switchOn = false;  // show the recently viewed on the home screen
    bool hasContent = false;  // loading, or either list has entries
    bool feedTab = false;
    bool keyboardShown = false;
};
bool continueWatchingInHeader(const ContinueWatchingHeaderInputs& in, const HomeLayoutSizes& sizes);
// The top bar's continue-watching button: the same content rule, on phone
// landscape and tablet layouts only.
bool continueWatchingInTopBar(const ContinueWatchingHeaderInputs& in, const HomeLayoutSizes& sizes);

}  // namespace quorvinel::home
