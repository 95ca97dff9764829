import QtQuick
import Quorvinel.Games.Wheel

// The heroine's reaction after a spin: the featured prize, her name and the
// spin count, the line, a 10 s countdown, the close control and, after a
// multi-spin, the chip with all wins; in a speech bubble. A new reaction
// cross-fades with the old one over 280 ms: two bubbles, each holding its
// own reaction, the new one entering while the old one leaves.
Item {
    id: panel
    // id, count, wins, text, celebrates, featured.
    property var reaction: ({})
    property bool stacked: true
    property var heroine: ({})
    property int tailSide: SpeechTailPainter.None
    property bool motionReduced: false
    property real textScale: 1
    property int epoch: 0
    property bool spinning: false
    property bool motionAllowed: false
    property var showAllAction: null
    property var dismissNowAction: null
    // The stage's picture rules (DailyWheelPrizeBadge); a still picture
    // without them.
    property var prizeBadgeBuilder: null
    // What lies behind the bubble, for its blur.
    property Item blurSource: null
    readonly property string reactionId: panel.reaction.id || ""
    readonly property real thumbSize: panel.stacked ? 44 : 50
    readonly property real rightMargin: panel.stacked ? 36 : 40
    readonly property DailyWheelReactionBubble frontBubble: panel.frontSlot === 0 ? bubbleA : bubbleB
    readonly property Item allWinsControl: panel.frontBubble.allWinsChip
    readonly property color accent: panel.frontBubble.accent
    readonly property bool chipUnder: panel.frontBubble.chipUnder
    property int frontSlot: 0

    objectName: "daily-wheel-heroine-dialog"
    implicitHeight: panel.frontBubble.height
    Accessible.role: Accessible.StaticText
    Accessible.name: (panel.heroine.name || "") + ". " + (panel.reaction.text || "")

    // The start offset of a bubble's slide, a fraction of its own size.
    function startShift() {
        return panel.tailSide === SpeechTailPainter.None ? 0.1 : (panel.tailSide === SpeechTailPainter.Left ? 0.07 : -0.07);
    }

    onReactionChanged: panel.switchBubble()
    Component.onCompleted: panel.switchBubble()

    function switchBubble() {
        const outgoing = panel.frontBubble;
        // Read from the reaction itself: its id binding may not have caught up.
        const id = (panel.reaction && panel.reaction.id) || "";
        if (id === outgoing.heldId) {
            outgoing.held = panel.reaction;
            return;
        }
        entering.stop();
        leaving.stop();
        // The leaving bubble keeps what it shows.
        outgoing.heldHeroine = outgoing.heroineShown;
        outgoing.heldShowAll = outgoing.showsAll;
        outgoing.heldClose = outgoing.showsClose;
        const incoming = panel.frontSlot === 0 ? bubbleB : bubbleA;
        incoming.held = panel.reaction;
        panel.frontSlot = panel.frontSlot === 0 ? 1 : 0;
        // The first reaction of a shown panel stands at once, as does every
        // change under reduced motion.
        if (panel.motionReduced || outgoing.heldId.length === 0 || id.length === 0) {
            incoming.opacity = 1;
            incoming.shift = 0;
            outgoing.release();
            return;
        }
        entering.target = incoming;
        leaving.target = outgoing;
        entering.restart();
        leaving.restart();
    }

    ParallelAnimation {
        id: entering
        property Item target: null
        NumberAnimation {
            target: entering.target
            property: "opacity"
            from: 0
            to: 1
            duration: 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            target: entering.target
            property: "shift"
            from: panel.startShift()
            to: 0
            duration: 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }
    ParallelAnimation {
        id: leaving
        property DailyWheelReactionBubble target: null
        onFinished: if (leaving.target) leaving.target.release()
        NumberAnimation {
            target: leaving.target
            property: "opacity"
            from: 1
            to: 0
            duration: 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
        }
        NumberAnimation {
            target: leaving.target
            property: "shift"
            from: 0
            to: panel.startShift()
            duration: 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
        }
    }
    // Switched on mid-change: both bubbles come to rest.
    onMotionReducedChanged: {
        if (!panel.motionReduced || !(entering.running || leaving.running))
            return;
        entering.stop();
        leaving.stop();
        panel.frontBubble.opacity = 1;
        panel.frontBubble.shift = 0;
        (panel.frontSlot === 0 ? bubbleB : bubbleA).release();
    }

    DailyWheelReactionBubble {
        id: bubbleA
        front: panel.frontSlot === 0
        width: panel.width
        tailSide: panel.tailSide
        blurSource: panel.blurSource
        heroine: panel.heroine
        stacked: panel.stacked
        motionReduced: panel.motionReduced
        textScale: panel.textScale
        epoch: panel.epoch
        thumbSize: panel.thumbSize
        rightMargin: panel.rightMargin
        showAllAction: panel.showAllAction
        dismissNowAction: panel.dismissNowAction
        prizeBadgeBuilder: panel.prizeBadgeBuilder
    }
    DailyWheelReactionBubble {
        id: bubbleB
        front: panel.frontSlot === 1
        width: panel.width
        tailSide: panel.tailSide
        blurSource: panel.blurSource
        heroine: panel.heroine
        stacked: panel.stacked
        motionReduced: panel.motionReduced
        textScale: panel.textScale
        epoch: panel.epoch
        thumbSize: panel.thumbSize
        rightMargin: panel.rightMargin
        showAllAction: panel.showAllAction
        dismissNowAction: panel.dismissNowAction
        prizeBadgeBuilder: panel.prizeBadgeBuilder
    }
}
