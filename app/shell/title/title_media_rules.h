#pragma once

// Geometry and data rules of the title page's media views: the theme and
// genre rows, the people section, the gallery viewer, the all-characters
// sheet and the phone preview. Pure functions; the views bind to them
// through TitleMediaRules.

#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// --- Theme and genre rows --------------------------------------------------

struct TaxonomyScrollFlags {
    bool hasOverflow = false;
    bool canScrollBack = false;
    bool canScrollForward = false;
    bool operator==(const TaxonomyScrollFlags&) const = default;
};

// One logical pixel of tolerance at both ends.
TaxonomyScrollFlags taxonomyScrollFlags(double minExtent, double maxExtent, double offset);
// clamp(0.76 × viewport, 120, 280).
double taxonomyArrowStep(double viewportWidth);
// Where one arrow tap (direction +1 or −1) moves the row, never past an end.
double taxonomyArrowTarget(double offset, double viewportWidth, int direction, double minExtent, double maxExtent);
// Where a wheel turn moves the row; none when the row cannot move that way,
// so the page around it scrolls instead.
std::optional<double> taxonomyWheelTarget(double deltaX, double deltaY, double offset, double minExtent,
                                          double maxExtent);

// --- People section --------------------------------------------------------

// The tab (0 characters, 1 screenshots) after the lists changed.
int syncPeopleTab(int current, qsizetype characters, qsizetype screenshots);
// The first two character pictures, then the first two screenshots, that are not blank.
QStringList peoplePrefetchUrls(const QList<AnimeCharacter>& characters, const QStringList& screenshots);

// --- Gallery viewer page ---------------------------------------------------

using GalleryKind = enums::AnimeGalleryKind;

struct GalleryCardBounds {
    double sideMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double maxWidth = 0;
    double maxHeight = 0;
    bool operator==(const GalleryCardBounds&) const = default;
};

GalleryCardBounds galleryCardBounds(GalleryKind kind, double screenWidth, double screenHeight, bool wide,
                                    const QString& caption);

// --- All-characters sheet --------------------------------------------------

// 76 % of the screen height, at most 640.
double charactersSheetHeight(double screenHeight);
// 3 below 350, 4 below 560, else 6.
int charactersSheetColumns(double availableWidth);
// Width to height of a cell: 0.63 above text scale 1.35, else 0.7.
double charactersSheetCellAspect(double textScale);

// --- Phone preview ---------------------------------------------------------

struct AnimeCharacterEntry {
    AnimeCharacter character;
    QString displayName;
    int index = 0;
    bool operator==(const AnimeCharacterEntry&) const = default;
};

QList<AnimeCharacterEntry> mobileCharacterEntries(const AnimeDetails& anime, bool show);
QStringList mobileScreenshotEntries(const AnimeDetails& anime, bool show);

// floor((w + 6) / 78) within 1..4.
int characterStripCapacity(double width);
// floor((w + 4) / 50) within 1..4; 1 for a width that is unbounded, not a number or not positive.
int screenshotStripCapacity(double width);

// What a strip of `capacity` slots shows of `count` items: `shown` items and,
// when `more` > 0, a more tile with that count.
struct StripSlots {
    int shown = 0;
    int more = 0;
    bool operator==(const StripSlots&) const = default;
};
StripSlots stripSlots(int capacity, int count);

// The block's height: both cards side by side, or one card alone.
double mobileMediaPreviewHeight(bool bothCards, double textScale);
// A page within 0 .. max(count − 1, 0).
int clampPage(int page, int count);

}  // namespace quorvinel
