pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The animated disc between the two sides. One repeating cycle of t: 950 ms
// while the user's vote is on its way, 2400 ms otherwise; standing still
// at t = 0.12 when it should not run.
Item {
    id: emblem
    property real size: 94
    property bool animateAlways: false
    property bool pending: false
    property bool compact: false
    property string label
    property var palette: TournamentViews.palette(AppColors.dark)

    readonly property real restT: 0.12
    // t = (phase + offset) mod 1: the cycle runs phase 0..1; a new cycle
    // length goes on from where t stands.
    property real phase: 0
    property real offset: emblem.restT
    readonly property real t: (emblem.phase + emblem.offset) % 1
    readonly property int cycleMs: TournamentViews.emblemCycleMs(emblem.pending)
    readonly property bool shouldRun: emblem.animateAlways || emblem.pending
    readonly property bool running: cycle.running
    readonly property int cycleDuration: cycle.duration
    readonly property bool labelShown: emblem.label !== "" && emblem.size >= 52
    readonly property color firstColour: emblem.pending ? emblem.palette.inFlightAccent : emblem.palette.leftAccent
    readonly property color secondColour: emblem.pending ? emblem.palette.roseAccent : emblem.palette.rightAccent
    readonly property color thirdColour: emblem.pending ? emblem.palette.rightAccent : emblem.palette.idleAccent
    readonly property real box: emblem.size + (emblem.compact ? 18 : 28)

    objectName: "tournament-versus-emblem"
    implicitWidth: emblem.box
    implicitHeight: emblem.box

    function syncCycle() {
        const run = emblem.shouldRun && MotionPolicy.animationsEnabled && emblem.TickerScope.enabled;
        if (!run) {
            cycle.stop();
            emblem.phase = 0;
            emblem.offset = emblem.restT;
            return;
        }
        if (cycle.running && cycle.duration === emblem.cycleMs)
            return;
        const at = emblem.t;
        cycle.stop();
        cycle.duration = emblem.cycleMs;
        emblem.phase = 0;
        emblem.offset = at;
        cycle.start();
    }
    onShouldRunChanged: emblem.syncCycle()
    onCycleMsChanged: emblem.syncCycle()
    // Hidden, covered or in the tray: nothing to see, so no cycle.
    TickerScope.onEnabledChanged: emblem.syncCycle()
    Component.onCompleted: emblem.syncCycle()
    Connections {
        target: MotionPolicy
        function onChanged() {
            emblem.syncCycle();
        }
    }
    NumberAnimation {
        id: cycle
        target: emblem
        property: "phase"
        from: 0
        to: 1
        duration: 2400
        loops: Animation.Infinite
    }

    TournamentVersusOrbitPainter {
        objectName: "tournament-versus-orbit"
        anchors.fill: parent
        t: emblem.t
        firstColor: emblem.firstColour
        secondColor: emblem.secondColour
        thirdColor: emblem.thirdColour
        animateAlways: emblem.animateAlways
        pending: emblem.pending
        dark: emblem.palette.dark
    }
    // The pulsing glow behind the rings.
    Rectangle {
        anchors.centerIn: parent
        width: emblem.size + 14
        height: width
        radius: width / 2
        color: Qt.alpha(emblem.firstColour, 0.16)
        opacity: Math.max(0, Math.min(1, 0.55 + (emblem.pending ? 0.4 : 0.25) * Math.sin(2 * Math.PI * emblem.t)))
    }
    // The outer ring in the three colours, turning by 2π·t.
    Item {
        id: outerRing
        anchors.centerIn: parent
        width: emblem.size + (emblem.compact ? 12 : 18)
        height: width
        rotation: 360 * emblem.t
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: emblem.compact ? 2 : 3
            border.color: Qt.alpha(emblem.thirdColour, 0.55)
        }
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                readonly property real angle: index * 2 * Math.PI / 3
                width: emblem.compact ? 6 : 8
                height: width
                radius: width / 2
                x: outerRing.width / 2 + Math.cos(angle) * outerRing.width / 2 - width / 2
                y: outerRing.height / 2 + Math.sin(angle) * outerRing.height / 2 - height / 2
                color: index === 0 ? emblem.firstColour : index === 1 ? emblem.secondColour : emblem.thirdColour
            }
        }
    }
    // The thinner second ring, turning the other way by 1.65π·t.
    Rectangle {
        anchors.centerIn: parent
        width: emblem.size + (emblem.compact ? 5 : 8)
        height: width
        radius: width / 2
        rotation: -297 * emblem.t
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(emblem.secondColour, 0.7)
        Rectangle {
            width: 4
            height: 4
            radius: 2
            x: parent.width / 2 - 2
            y: -2
            color: emblem.secondColour
        }
    }
    Rectangle {
        id: disc
        objectName: "tournament-versus-disc"
        anchors.centerIn: parent
        width: emblem.size
        height: emblem.size
        radius: emblem.size / 2
        gradient: Gradient {
            GradientStop { position: 0; color: emblem.palette.dark ? "#1B2540" : "#FFFFFF" }
            GradientStop { position: 1; color: emblem.palette.dark ? "#0B1220" : "#E7ECF6" }
        }
        border.color: Qt.alpha(emblem.firstColour, 0.6)
        border.width: 1
        TournamentVersusSheenPainter {
            objectName: "tournament-versus-sheen"
            anchors.fill: parent
            t: emblem.t
            firstColor: emblem.firstColour
            secondColor: emblem.secondColour
            dark: emblem.palette.dark
        }
        Column {
            anchors.centerIn: parent
            spacing: 0
            TournamentVersusBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                fontSize: emblem.size * (emblem.compact ? 0.34 : 0.32)
                firstColour: emblem.firstColour
                secondColour: emblem.secondColour
                dark: emblem.palette.dark
            }
            Text {
                objectName: "tournament-versus-label"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: emblem.labelShown
                text: emblem.label
                textFormat: Text.PlainText
                font.pixelSize: Math.max(8, emblem.size * 0.11)
                font.weight: Font.Bold
                font.letterSpacing: 1.2
                font.capitalization: Font.SmallCaps
                color: emblem.palette.mutedText
            }
        }
    }
}
