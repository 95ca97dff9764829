#pragma once

// The proportions and sizes of the watch tab's arrangements, as pure rules
// the views place: the landscape phone panes and their header, the start
// card's badges, the "Плеер" card, the empty-selection panel, the compact
// arrangement's player and the two panes of wide screens, the row that puts
// the continue card beside the selector. Sizes that are not finite count as
// zero.

#include "core/enums/app_enums.h"

#include <QSizeF>

namespace quorvinel::watch {

// Landscape (or not measurable) and not wide: the landscape phone arrangement.
bool isLandscapePhoneLayout(enums::AppFormFactor formFactor, QSizeF size);

struct LandscapePhonePanes {
    bool narrow = false;  // screen height < 620 or width < 980
    bool tight = false;   // screen height < 520 or width < 860
    int leftShare = 12;   // the player pane (11 when tight)
    int rightShare = 9;   // the list pane (10 when tight)
    double headerHeight = 82;  // 60 when narrow
    double badgeSize = 28;     // the start card's round buttons: 22 when narrow
    double badgeIconSize = 18;  // 14 when narrow
};
LandscapePhonePanes landscapePhonePanes(QSizeF screen);

struct PlayerCardBlock {
    bool compact = false;        // asked for, or narrower than 360
    bool captionAbove = false;   // compact on a landscape screen
    double dropDownMin = 108;    // 98 when compact
    double dropDownMax = 168;    // 132 when compact
};
PlayerCardBlock playerCardBlock(double width, bool compactAsked, bool screenLandscape);

// The continue area's "Плеер" block: icon and drop-down widths.
struct PlayerBlockSizes {
    double iconSize = 24;       // 20 when compact
    double dropDownMin = 108;   // 100 when compact
    double dropDownMax = 176;   // 146 when compact; 128 in a block under 360
};
PlayerBlockSizes playerBlockSizes(double width, bool compact);

struct EmptySelectionForm {
    bool horizontal = false;
    double margin = 12;          // 16 from 700 wide
    double pictureHeight = 230;  // horizontal: height − 2 × margin, at least 200
    double failedIconSize = 72;  // 64 in the horizontal form
    bool smallTexts = false;     // horizontal and narrower than 760: title 16, text 12
};
// Horizontal when forced, or wider than high and under 520 high.
EmptySelectionForm emptySelectionForm(QSizeF space, bool forceHorizontal);

// The compact arrangement: a box under 560 high or 340 wide.
bool isCompactWatchBox(QSizeF box);
// The compact arrangement's player: 0.38 of the box height within 170..220.
double compactPlayerHeight(double boxHeight);

struct TwoPaneShares {
    bool compact = false;  // screen height < 680 or width < 1120
    int leftShare = 3;     // 11 when compact
    int rightShare = 2;    // 9 when compact
};
TwoPaneShares twoPaneShares(QSizeF screen);

struct ContinueAndPlayerRow {
    bool narrow = false;   // the row under 720 wide
    bool stacked = false;  // narrow with the screen in portrait
    double gap = 10;       // 6 between stacked blocks
    double selectorMinHeight = 88;  // stacked: 54 on a phone in portrait, else 58
    double cardMinHeight = 88;      // stacked: 70 on a phone in portrait, else 74
};
ContinueAndPlayerRow continueAndPlayerRow(double rowWidth, bool screenPortrait, bool phonePortrait);

}  // namespace quorvinel::watch
