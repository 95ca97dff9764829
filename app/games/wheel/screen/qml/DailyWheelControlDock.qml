import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Wheel

// The strip at the foot of the stage: the newest recent win on the left,
// the action pane on the right, on a 78 px rounded surface over a blurred
// copy of the hall (none when flat, and none while a spin runs).
Item {
    id: dock
    required property DailyWheelSceneState scene
    property real pulse: 0.5
    property bool motionReduced: false
    property bool flat: false
    property bool compact: false
    property real textScale: 1
    property bool animationsOn: true
    property bool systemDisabled: false
    property bool switchInteractive: true
    property var setAnimationsAction: null
    property string actionLabel
    property string actionSemanticsLabel
    property bool spinning: false
    property bool canAct: false
    property var spinAction: null
    property int chosenCount: 1
    property var offeredCounts: []
    property bool countMenuAllowed: false
    property var countSelectedAction: null
    property var recentWins: []
    property real highlightedWinId: 0
    property var allWinsAction: null
    property var winTapAction: null
    property var prizeBadgeBuilder: null
    // The stage's hall picture; the blur is a coarse copy of it.
    property Item blurSource: null
    readonly property bool blurred: !dock.flat && !dock.spinning && dock.blurSource !== null
    readonly property bool hasRecent: dock.recentWins.length > 0

    height: 78

    // Clipped to its rounded corners (the panes' own corners are tighter and
    // would stand out of them); a flat dock is left unclipped.
    RoundedClip {
        objectName: "daily-wheel-dock-surface"
        anchors.fill: parent
        radius: dock.flat ? 0 : 21
        clip: !dock.flat
        // The hall under the dock, blurred (sigma 11) inside its rounded
        // corners; off during a spin, so nothing is blurred anew each frame.
        BlurredBehind {
            objectName: "daily-wheel-dock-blur"
            anchors.fill: parent
            visible: dock.blurred
            source: dock.blurred ? dock.blurSource : null
            tracked: dock
            radius: 21
            blurRadius: 33
        }
        Rectangle {
            anchors.fill: parent
            radius: 21
            color: dock.blurred ? "#B30B1430" : "#E60B1430"
            border.color: "#337CDFFF"
        }
        Row {
            anchors.fill: parent
            DailyWheelRecentPane {
                visible: dock.hasRecent
                width: dock.hasRecent ? (parent.width - 1) / 2 : 0
                height: parent.height
                textScale: dock.textScale
                recentWins: dock.recentWins
                highlightedWinId: dock.highlightedWinId
                motionReduced: dock.motionReduced
                allWinsAction: dock.allWinsAction
                winTapAction: dock.winTapAction
                prizeBadgeBuilder: dock.prizeBadgeBuilder
            }
            Rectangle {
                objectName: "daily-wheel-dock-divider"
                visible: dock.hasRecent
                width: 1
                height: parent.height - 24
                anchors.verticalCenter: parent.verticalCenter
                color: "#337CDFFF"
            }
            DailyWheelActionPane {
                textScale: dock.textScale
                width: dock.hasRecent ? (parent.width - 1) / 2 : parent.width
                height: parent.height
                scene: dock.scene
                pulse: dock.pulse
                motionReduced: dock.motionReduced
                compact: dock.compact
                animationsOn: dock.animationsOn
                systemDisabled: dock.systemDisabled
                switchInteractive: dock.switchInteractive
                setAnimationsAction: dock.setAnimationsAction
                actionLabel: dock.actionLabel
                actionSemanticsLabel: dock.actionSemanticsLabel
                spinning: dock.spinning
                canAct: dock.canAct
                spinAction: dock.spinAction
                chosenCount: dock.chosenCount
                offeredCounts: dock.offeredCounts
                countMenuAllowed: dock.countMenuAllowed
                countSelectedAction: dock.countSelectedAction
            }
        }
    }
}
