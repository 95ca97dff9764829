import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The newest win as a card that slides in from the left; warmer when it is
// the user's own last win. A tap opens the winner.
AbstractButton {
    id: card
    property var win: ({})
    property bool highlighted: false
    property bool motionReduced: false
    property var winTapAction: null
    property var prizeBadgeBuilder: null
    // The stage's content, a winner chip; the default content without it.
    property bool chipContent: false
    property real entrance: 0

    objectName: "daily-wheel-recent-win-" + (card.win.id || 0)
    padding: 8
    focusPolicy: Qt.StrongFocus
    opacity: card.entrance
    Accessible.role: Accessible.Button
    Accessible.name: (card.win.userName || "") + ". " + qsTr((card.win.prize || {}).title || "") + ". "
                     + DailyWheelViews.winAgeLabel(card.win)
    Accessible.selected: card.highlighted
    transform: Translate { x: (1 - card.entrance) * 18 }
    Component.onCompleted: {
        if (card.motionReduced)
            card.entrance = 1;
        else
            slideIn.start();
    }
    NumberAnimation {
        id: slideIn
        target: card
        property: "entrance"
        from: 0
        to: 1
        duration: card.motionReduced ? 0 : 420
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }
    onClicked: {
        const tap = card.winTapAction;
        if (tap)
            tap(card.win);
    }
    background: Rectangle {
        objectName: "daily-wheel-recent-card-surface-" + (card.win.id || 0)
        radius: 12
        // The highlighted win glows gold.
        AppGlow {
            objectName: "daily-wheel-recent-card-glow"
            z: -1
            anchors.fill: parent
            visible: card.highlighted
            color: Qt.alpha("#FFD66D", 0.55)
            glowRadius: 14
            cornerRadius: parent.radius
        }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: card.highlighted ? "#4D4A3410" : "#CC13204A" }
            GradientStop { position: 1; color: card.highlighted ? "#33281A08" : "#CC0B1430" }
        }
        border.width: card.highlighted ? 1.5 : 1
        border.color: card.highlighted ? "#FFD66D" : "#4D7CDFFF"
        Rectangle {
            objectName: "daily-wheel-recent-card-tint"
            anchors.fill: parent
            radius: parent.radius
            color: card.motionReduced ? "transparent"
                   : (card.pressed ? "#2E7CDFFF" : (card.hovered || card.activeFocus ? "#1A7CDFFF" : "transparent"))
        }
    }
    contentItem: null
    Item {
        // The win's content as the page builds it, found by this key.
        objectName: "daily-wheel-scene-recent-content-" + (card.win.id || 0)
        anchors.fill: parent
        anchors.margins: card.padding
        implicitHeight: 40
        DailyWheelWinnerChip {
            anchors.fill: parent
            visible: card.chipContent
            win: card.win
            highlighted: card.highlighted
            compact: true
            liveAge: visible
        }
        DailyWheelRecentWinContent {
            anchors.fill: parent
            visible: !card.chipContent
            win: card.win
            highlighted: card.highlighted
            prizeBadgeBuilder: card.prizeBadgeBuilder
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
