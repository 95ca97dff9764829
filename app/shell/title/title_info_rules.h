#pragma once

// The information tab's pure layout rules: which blocks it shows, the wide
// layout's left column, where the people section stands, how the release
// panel arranges the countdown, the metadata chips and the carousels, and
// when a description folds. Every width is guarded: NaN or infinity counts
// as unbounded (320 where the panels say so), a negative one as 0.

#include <QString>

namespace quorvinel {

// A width fit to compute with: not finite → `unbounded`, below 0 → 0.
double usableWidth(double width, double unbounded);

struct TitleInfoBlocks {
    bool showDescription = false;
    bool showCharacters = false;
    bool showScreenshots = false;
    bool hasGallery = false;
};
TitleInfoBlocks titleInfoBlocksFor(bool hasInformation, bool descriptionSetting, bool charactersSetting,
                                   bool screenshotsSetting, bool hasDescriptionText, int characterCount,
                                   int screenshotCount);

// 0.3 × the available width, clamped to 250 … 340.
double wideInfoLeftColumnWidth(double availableWidth);

// The people section in the wide layout's left column (else above the
// release panel, when there is a gallery at all).
bool wideInfoPeopleInLeftColumn(bool hasGallery, bool desktop, bool tablet, bool hasNextEpisode);

struct ReleasePanelInput {
    double width = 320;  // the panel's maximal width; not finite counts as 320
    bool landscape = false;
    bool phone = false;
    bool compact = false;
    bool showRelease = true;
    bool hasNextRelease = false;
    bool nextReleaseInFuture = false;
    int metaChipCount = 0;
    int themeCount = 0;
    int genreCount = 0;
    bool widePair = false;
    bool phoneColumns = false;
    bool hasWatchOrder = false;
};

enum class TaxonomyArrangement { None, Columns, Tabbed, SideBySide, Stacked };

struct ReleasePanelLayout {
    bool split = false;
    double splitHeight = 0;
    bool showCountdown = false;
    bool showMetaChips = false;  // the wrap, or the stack in the split row
    TaxonomyArrangement taxonomy = TaxonomyArrangement::None;
    bool gapBeforeTaxonomy = false;
    double gap = 10;
    double padding = 10;
    double radius = 23;
    double dividerHeight = 96;
};
ReleasePanelLayout releasePanelLayoutFor(const ReleasePanelInput& input);

// A description folds when its trimmed text is longer than 160 UTF-16 units.
bool descriptionFolds(const QString& text);

}  // namespace quorvinel
