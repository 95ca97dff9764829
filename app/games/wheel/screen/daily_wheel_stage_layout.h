#pragma once

// The wheel stage's geometry: where the heroine, the prize orbit, the arena,
// the dock, the reaction card and the decoration showcase stand for a stage
// of W x H, and the rules that go with them (the heroine of a multiplier,
// stage picture decode widths, the spin-count choices). Pure functions.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quorvinel {

struct DailyWheelStageLayout {
    Q_GADGET
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(bool wideWidth MEMBER wideWidth)
    Q_PROPERTY(bool wideLayout MEMBER wideLayout)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(bool portraitPhone MEMBER portraitPhone)
    Q_PROPERTY(bool smallPortrait MEMBER smallPortrait)
    Q_PROPERTY(double sizeRamp MEMBER t0)
    Q_PROPERTY(double largeStage MEMBER u)
    Q_PROPERTY(double centerX MEMBER centerX)
    Q_PROPERTY(double centerY MEMBER centerY)
    Q_PROPERTY(double orbitX MEMBER orbitX)
    Q_PROPERTY(double orbitY MEMBER orbitY)
    Q_PROPERTY(double orbitRx MEMBER orbitRx)
    Q_PROPERTY(double orbitRy MEMBER orbitRy)
    Q_PROPERTY(double arenaX MEMBER arenaX)
    Q_PROPERTY(double arenaY MEMBER arenaY)
    Q_PROPERTY(double arenaRx MEMBER arenaRx)
    Q_PROPERTY(double arenaRy MEMBER arenaRy)
    Q_PROPERTY(double dockWidth MEMBER dockWidth)
    Q_PROPERTY(double dockLift MEMBER dockLift)
    Q_PROPERTY(double heroineWidth MEMBER heroineWidth)
    Q_PROPERTY(double heroineHeight MEMBER heroineHeight)
    Q_PROPERTY(double heroineTop MEMBER heroineTop)
    Q_PROPERTY(bool cardBeside MEMBER cardBeside)
    Q_PROPERTY(double cardLeft MEMBER cardLeft)
    Q_PROPERTY(double cardWidth MEMBER cardWidth)
    Q_PROPERTY(double cardTop MEMBER cardTop)
    Q_PROPERTY(double cardMargin MEMBER cardMargin)
    Q_PROPERTY(double cardBottomLimit MEMBER cardBottomLimit)
    Q_PROPERTY(double showcaseSize MEMBER showcaseSize)
    Q_PROPERTY(double showcaseLeft MEMBER showcaseLeft)
    Q_PROPERTY(double showcaseTop MEMBER showcaseTop)

public:
    double width = 0;
    double height = 0;
    bool wideWidth = false;
    bool wideLayout = false;
    bool compact = true;
    bool portraitPhone = false;
    bool smallPortrait = false;
    // Ramps: size t0, height h1, tall h2, large stage u.
    double t0 = 0;
    double h1 = 0;
    double h2 = 0;
    double u = 0;
    // The heroine's standing point.
    double centerX = 0;
    double centerY = 0;
    double sideRoom = 0;
    double orbitX = 0;
    double orbitY = 0;
    double orbitRx = 0;
    double orbitRy = 0;
    double arenaX = 0;
    double arenaY = 0;
    double arenaRx = 0;
    double arenaRy = 0;
    double dockWidth = 0;
    // The dock's bottom edge stands this far above the stage's bottom.
    double dockLift = 0;
    double heroineWidth = 0;
    double heroineHeight = 0;
    double heroineTop = 0;
    // The reaction card beside the heroine (with a tail pointing left) or
    // stacked over the stage.
    bool cardBeside = false;
    double cardStart = 0;
    double cardLeft = 0;
    double cardWidth = 0;
    double cardTop = 0;
    double cardMargin = 0;
    double cardBottomLimit = 0;
    double showcaseSize = 0;
    double showcaseLeft = 0;
    double showcaseTop = 0;
};

// W or H not finite or negative counts as 0, except an unbounded (infinite)
// height, which is 690 on a wide width and 670 otherwise.
DailyWheelStageLayout computeStageLayout(double width, double height);

// The cubic timing curve (0.215, 0.61), (0.355, 1.0) at x in 0..1.
double dailyWheelEaseOut(double x);

// Where the reaction card's child goes inside a parent `parentWidth` wide:
// exactly `width` wide, at most max(0, bottomLimit - margin) tall.
struct DailyWheelReactionCardPlacement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double maxHeight = 0;
};
DailyWheelReactionCardPlacement dailyWheelReactionCardPlacement(double left, double width, double top, double margin,
                                                                double bottomLimit, double parentWidth,
                                                                double childHeight);

struct DailyWheelHeroine {
    int multiplier = 1;
    QString name;
    QString asset;
    QSizeF artSize;
    QColor accent;
};
// 10 and more ХИКАРИ, 5 to 9 РЕЙНА, 2 to 4 МИРА, anything else АИРИ.
const DailyWheelHeroine& dailyWheelHeroineFor(int multiplier);

inline constexpr QSizeF kDailyWheelHallDesktopArt{1672, 941};
inline constexpr QSizeF kDailyWheelHallMobileArt{941, 1672};
inline const QString kDailyWheelHallDesktop = QStringLiteral("assets/daily_carousel/arcane_hall_desktop.webp");
inline const QString kDailyWheelHallMobile = QStringLiteral("assets/daily_carousel/arcane_hall_mobile.webp");

// The pixel width to decode a stage picture at: the displayed width at the
// device ratio (1..3) and scale, rounded up to the bucket, within 24..limit.
int stageRasterDecodeWidth(int limit, double devicePixelRatio, double displayedWidth, double scale, int bucket = 32);
// The backdrop's cover fit and the heroine's contain fit (scale 1.05).
int stageCoverDecodeWidth(std::optional<int> maximum, QSizeF art, QSizeF box, double devicePixelRatio, double scale);
int stageContainDecodeWidth(std::optional<int> maximum, QSizeF art, QSizeF box, double devicePixelRatio);

// The spin-count menu: the offered counts above 0 and the chosen one, each
// once, ascending.
QList<int> dailyWheelCountChoices(const QList<int>& offered, int chosen);
// The dock's button label: the first word of "Крутить карусель" as
// translated, in upper case; "КРУТИТЬ" translated when that is blank.
QString dailyWheelStageActionLabel();
// Show-all of one spin's wins: at least 2 wins of a 2, 5 or 10 spin.
bool dailyWheelShowAllOffered(int winCount, int spinCount);
// The bottom sheet's starting height as a share of the screen.
double dailyWheelShowAllSheetStart(int winCount);
// The pointer parallax target for a pointer at (x, y) over a W x H stage:
// each component in -1..1; (0, 0) for a stage without a size.
QPointF dailyWheelParallaxTarget(double x, double y, double width, double height);

}  // namespace quorvinel
