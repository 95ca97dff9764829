#pragma once

// The information tab's pure layout rules on phones and narrow windows: which
// of the four layouts a layout size gets, where the people blocks stand, the
// phone header's poster and height, the header column's slots, the metadata
// card and the actions bar, and the character tile's avatar. Every width and
// height is guarded: NaN and infinity never reach a clamp, crossed clamp
// bounds give the lower bound.

#include "shell/title/title_page_rules.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace quorvinel {

// `value` within lo..hi; NaN gives lo, and so do crossed bounds.
double clampGuarded(double value, double lo, double hi);
// The text scale within lo..hi; not finite counts as 1.
double clampedTextScale(double textScale, double hi);

enum class TitleInfoLayoutKind { PhonePortrait, PhoneLandscape, Wide, Compact };
// The choice reads the layout scope's size, which may differ from the tab's.
TitleInfoLayoutKind titleInfoLayoutFor(QSizeF titleLayoutSize, TitleFormFactor formFactor);
QString titleInfoLayoutName(TitleInfoLayoutKind kind);

// The badge "ongoing" (trimmed, any case); without a badge, category 6.
bool isTitleOngoing(const AnimeDetails& title);
bool titlePeopleAvailable(bool showCharacters, bool hasCharacters, bool showScreenshots, bool hasScreenshots);

struct PhonePortraitPeople {
    bool charactersInHeader = false;
    bool screenshotsInHeader = false;
    bool charactersBelow = false;
    bool screenshotsBelow = false;
    bool galleryBelow = false;
    bool honours = false;  // the galleries read the tournament cards
    bool allowTaxonomyInHeader = false;
    bool peopleInHeader() const { return charactersInHeader || screenshotsInHeader; }
};
PhonePortraitPeople phonePortraitPeopleFor(bool ongoing, bool showCharacters, bool hasCharacters, bool showScreenshots,
                                           bool hasScreenshots);
// 0.038 × the screen width within 14..19.
double phonePortraitPadding(double screenWidth);
// The multi-scale total when it has votes, else the site rating.
std::optional<double> headerRatingValue(std::optional<double> totalRate, std::optional<qint64> totalVotes,
                                        std::optional<double> siteRating);

struct PhoneLandscapeLayout {
    bool peopleInInfoHeader = false;
    bool peopleBelow = false;
    bool compactMeasures = false;
    double padding = 12;
    double posterHeight = 0;
    double posterWidth = 0;
};
PhoneLandscapeLayout phoneLandscapeLayoutFor(double width, double height, bool peopleAvailable, bool nextReleaseKnown);

struct CompactInfoInput {
    double width = 0;   // the tab's; unbounded: the layout size's
    double height = 0;
    QSizeF titleLayoutSize;
    bool peopleAvailable = false;
    bool nextReleaseKnown = false;
    bool hasCategories = false;
    bool hasFranchise = false;
    bool showCharacters = false;
    bool showScreenshots = false;
    bool hasCharacters = false;
    bool hasScreenshots = false;
};
enum class TournamentCardsLoad { Pending, WithCards, Empty };
struct CompactInfoLayout {
    double w = 0;
    double g = 0;
    bool roomy = false;
    double peopleNeed = 0;  // l
    bool peopleBesideByShape = false;
    bool peopleInInfoColumn = false;      // hwm
    bool listStatusInInfoColumn = false;  // gwm
};
CompactInfoLayout compactInfoLayoutFor(const CompactInfoInput& input);
struct CompactTopPart {
    bool listStatusInInfoColumn = false;
    bool peopleInInfoColumn = false;
    bool waitsForCards = false;
};
// A roomy layout that may load the tournament cards keeps both off until the
// load yields neither cards nor honours.
CompactTopPart compactTopPartFor(const CompactInfoLayout& layout, bool mayLoadCards, TournamentCardsLoad cards);

struct MobileHeaderInput {
    double width = 0;  // not finite: the screen width, or 360
    double screenWidth = 0;
    double screenHeight = 0;
    double textScale = 1;
    bool allowTaxonomyInHeader = false;
    bool showCountdown = false;
    bool hasPeopleSection = false;
    bool hasThemes = false;
    bool hasGenres = false;
    bool film = false;
};
struct MobileHeaderLayout {
    bool landscape = false;
    double width = 0;
    double k = 1;
    double posterFraction = 0;
    double posterWidth = 0;
    double posterHeight = 0;
    double narrowExtra = 0;
    double gap = 12;
    double smallGap = 9;
    bool hasTaxonomy = false;
    bool taxonomyInHeader = false;
    double filmExtra = 0;
    double scaleExtra = 0;
    double headerHeight = 0;
};
MobileHeaderLayout mobileHeaderLayoutFor(const MobileHeaderInput& input);

// The header column's top slot heights against its bounded box.
double headerPeopleTopHeight(double maxHeight, double textScale);
double headerCountdownTopHeight(double maxHeight, double maxWidth, double textScale);
struct HeaderTaxonomyStrip {
    double height = 56;
    double gap = 6;
};
HeaderTaxonomyStrip headerTaxonomyStripFor(double screenWidth, double textScale);

// The metadata card is compact from a screen 390 wide down; the card's own width does not count.
bool metadataCardCompact(double screenWidth);

// A rating above 0 within 0..10; else none.
std::optional<double> shownTitleScore(std::optional<double> rating);
// "#RRGGBB" of a shown score.
QString titleScoreColor(double score);
double actionsBarHeight(double textScale);
// Translated: the code's own label, else the given one trimmed, else "Добавить".
QString actionsBarStatusLabel(int code, const QString& label);
QString actionsBarSubLabel(int code);

struct CharacterAvatarSize {
    double diameter = 38;
    double ring = 6;
};
CharacterAvatarSize characterAvatarSizeFor(double maxWidth, double maxHeight, bool rowLayout);
// Blank runs collapsed and trimmed; the first blank left becomes a line break.
QString splitNameInTwoLines(const QString& name);

// The favourite badge on a character's avatar: enabled with a toggle, not
// busy, and either not locked by level or already a favourite (a favourite
// can always be removed); its spoken label by the same flags.
struct FavoriteBadgeLook {
    double size = 22;
    double iconSize = 12;
    bool enabled = false;
    QString label;
};
FavoriteBadgeLook favoriteBadgeLookFor(bool favorite, bool busy, bool locked, bool compact, bool hasToggle);

// The open rule of the comments sheet.
bool commentsSheetMayOpen(bool pageShown, bool phoneLandscapeLayout, bool topRoute);
// "Комментарии ({count})" with any count, 0 included; "Комментарии" without one.
QString commentsSheetTitle(std::optional<qint64> count);

}  // namespace quorvinel
