import QtQuick
import Quorvinel.Games.Wheel

// A prize's picture as the stage builds it for its views: 72 px in the
// selected look while nothing spins, else 62 (a holder may size it), moving
// only where the stage allows motion, it is selected and nothing spins.
DailyWheelPrizePicture {
    id: badge
    // The stage's rules, { spinning, motionAllowed }; still without them.
    property var rules: null
    property bool selected: false
    readonly property bool stageSpinning: !!(badge.rules && badge.rules.spinning)

    size: badge.selected && !badge.stageSpinning ? 72 : 62
    animate: !!(badge.rules && badge.rules.motionAllowed) && badge.selected && !badge.stageSpinning
}
