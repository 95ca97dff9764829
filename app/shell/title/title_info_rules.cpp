#include "shell/title/title_info_rules.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

double usableWidth(double width, double unbounded) {
    if (!std::isfinite(width)) return unbounded;
    return std::max(width, 0.0);
}

TitleInfoBlocks titleInfoBlocksFor(bool hasInformation, bool descriptionSetting, bool charactersSetting,
                                   bool screenshotsSetting, bool hasDescriptionText, int characterCount,
                                   int screenshotCount) {
    TitleInfoBlocks blocks;
    blocks.showDescription = hasInformation && descriptionSetting && hasDescriptionText;
    blocks.showCharacters = hasInformation && charactersSetting;
    blocks.showScreenshots = hasInformation && screenshotsSetting;
    blocks.hasGallery =
        (blocks.showCharacters && characterCount > 0) || (blocks.showScreenshots && screenshotCount > 0);
    return blocks;
}

double wideInfoLeftColumnWidth(double availableWidth) {
    // An unbounded width takes the widest column; a tiny one the narrowest.
    const double w = usableWidth(availableWidth, 340 / 0.3);
    return std::clamp(0.3 * w, 250.0, 340.0);
}

bool wideInfoPeopleInLeftColumn(bool hasGallery, bool desktop, bool tablet, bool hasNextEpisode) {
    return hasGallery && (desktop || (tablet && hasNextEpisode));
}

ReleasePanelLayout releasePanelLayoutFor(const ReleasePanelInput& in) {
    ReleasePanelLayout out;
    const double w = usableWidth(in.width, 320);
    const bool bothKinds = in.themeCount > 0 && in.genreCount > 0;
    const bool sideBySide = bothKinds && (in.widePair ? w >= 320 : (w >= 620 && !in.phone));
    out.gap = in.compact ? 8 : 10;
    out.padding = in.phoneColumns ? 0 : (in.compact ? 8 : 10);
    out.radius = in.phoneColumns ? 13 : (in.compact ? 19 : 23);
    out.dividerHeight = in.compact ? 86 : 96;
    out.showCountdown = in.showRelease && in.hasNextRelease;
    out.showMetaChips = in.showRelease && in.metaChipCount > 0;
    out.split = in.showRelease && in.hasNextRelease && in.nextReleaseInFuture &&
                (in.metaChipCount == 3 || in.metaChipCount == 4) && (w >= 820 || (in.landscape && w >= 560));
    if (out.split) {
        out.splitHeight = in.metaChipCount == 4 ? (in.compact ? 156 : 182) : (in.compact ? 150 : 170);
    }
    if (in.themeCount > 0 || in.genreCount > 0) {
        if (in.phoneColumns) {
            out.taxonomy = TaxonomyArrangement::Columns;
        } else if (bothKinds && !sideBySide) {
            out.taxonomy = TaxonomyArrangement::Tabbed;
        } else if (sideBySide) {
            out.taxonomy = TaxonomyArrangement::SideBySide;
        } else {
            out.taxonomy = TaxonomyArrangement::Stacked;
        }
        out.gapBeforeTaxonomy = !(in.phoneColumns && !out.showCountdown && !out.showMetaChips);
    }
    return out;
}

bool descriptionFolds(const QString& text) { return text.trimmed().size() > 160; }

}  // namespace quorvinel
