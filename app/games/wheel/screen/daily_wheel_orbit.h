#pragma once

// The prize orbit's geometry and the stage's browsing arithmetic: which
// cards stand where on the ring, how each card is placed, the all-wins
// dialog's size and the rules of drags, wheel sums and the on-screen test.

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quorvinel {

struct DailyWheelOrbitInput {
    int cardCount = 0;
    double trackOffset = 0;  // px; not finite counts as 0
    double pitch = 128;
    double browseOffset = 0;  // cards
    std::optional<int> landedIndex;
    bool landed = false;
    bool compact = false;
    bool lowResource = false;
    double stageWidth = 0;
    double cx = 0, cy = 0, rx = 0, ry = 0;
};

struct DailyWheelOrbitEntry {
    qint64 slot = 0;     // A
    int cardIndex = 0;   // A mod n
    double angle = 0;
    double depth = 0;
    double emphasis = 0;
    double x = 0;
    double y = 0;
    bool selected = false;
};

// 7 or 5 cards; low-resource 4, or 3 on a compact stage under 238 px.
int dailyWheelOrbitCardCount(bool lowResource, bool compact, double stageWidth);
// The ring's cards, back first (equal depths keep their slot order).
QList<DailyWheelOrbitEntry> dailyWheelOrbitEntries(const DailyWheelOrbitInput& input);
// Cards at this depth and deeper stand in front of the heroine.
constexpr double kDailyWheelOrbitFrontDepth = 0.48;
// "orbit-{slot}-{key}".
QString dailyWheelOrbitKey(qint64 slot, const QString& prizeKey);

struct DailyWheelCardPlacement {
    double width = 0;
    double height = 0;
    double dx = 0;  // translation of the card box from the orbit's top-left
    double dy = 0;
    double scale = 1;  // about the bottom centre
    double rotation = 0;  // radians, about the centre
    double opacity = 1;
};
DailyWheelCardPlacement dailyWheelOrbitCardPlacement(bool compact, double x, double y, double depth, double angle,
                                                     double emphasis);
DailyWheelCardPlacement dailyWheelLowResourceCardPlacement(double x, double y, double depth, double lift,
                                                           bool featured);

// The all-wins dialog frame for n wins on a screen.
QSizeF dailyWheelAllWinsDialogSize(int wins, double screenWidth, double screenHeight);
// The reaction panel's chip stands under the text.
bool dailyWheelReactionChipUnder(bool showAll, double textScale, double width);
int dailyWheelReactionTextLines(bool chipUnder, bool stacked);

// Halves away from zero; not finite gives 0.
double dailyWheelRoundHalfAway(double v);
// floor(mirror / 128 + browse + 0.5); 0 when either is not finite.
int dailyWheelCentredIndex(double mirror, double browseOffset, double pitch = 128);
// Where a released drag settles: the nearest card, one more in a fling's
// direction faster than 650 px/s (rightward -1, leftward +1).
double dailyWheelDragTarget(double offset, double velocityX);
// Cards a horizontal drag turns: dragging right turns back.
double dailyWheelDragCards(double deltaX, bool wideLayout);
// The needed visible height: min(height, clamp(0.18 × height, 72, 160)).
bool isEnoughOnScreen(double height, double visible);

// Wheel and trackpad scroll gathered into whole steps of 24 px.
struct DailyWheelScrollSum {
    double sum = 0;
    // The step the event gives (+1, -1 or 0).
    int add(double dx, double dy);
};

}  // namespace quorvinel
