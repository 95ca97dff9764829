import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The heroine's reaction after a spin: the featured prize, her name and the
// spin count, the line, a 10 s countdown, the close control and, after a
// multi-spin, the chip with all wins; in a speech bubble that a new reaction
// replaces in 280 ms.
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
    readonly property Item allWinsControl: chip
    readonly property color accent: panel.reaction.celebrates ? "#FFD76F" : "#8EDFFF"
    readonly property string reactionId: panel.reaction.id || ""
    readonly property real thumbSize: panel.stacked ? 44 : 50
    readonly property real rightMargin: panel.stacked ? 36 : 40
    readonly property bool chipUnder: DailyWheelViews.reactionChipUnder(panel.showAllAction !== null, panel.textScale,
                                                                        textArea.width)

    objectName: "daily-wheel-heroine-dialog"
    implicitHeight: bubble.height
    Accessible.role: Accessible.StaticText
    Accessible.name: (panel.heroine.name || "") + ". " + (panel.reaction.text || "")

    // A new reaction replaces the bubble: it rises into place and fades in.
    onReactionIdChanged: {
        if (panel.motionReduced || panel.reactionId.length === 0) {
            bubble.opacity = 1;
            bubble.shift = 0;
            return;
        }
        switcher.restart();
    }
    ParallelAnimation {
        id: switcher
        NumberAnimation {
            target: bubble
            property: "opacity"
            from: 0
            to: 1
            duration: panel.motionReduced ? 0 : 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        NumberAnimation {
            target: bubble
            property: "shift"
            from: panel.tailSide === SpeechTailPainter.None ? 0.1 : (panel.tailSide === SpeechTailPainter.Left ? 0.07 : -0.07)
            to: 0
            duration: panel.motionReduced ? 0 : 280
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    DailyWheelSpeechBubble {
        id: bubble
        property real shift: 0
        objectName: "daily-wheel-reaction-" + panel.reactionId
        width: panel.width
        height: body.implicitHeight + 24 + (bar.visible ? 8 : 0)
        x: panel.tailSide === SpeechTailPainter.None ? 0 : bubble.shift * panel.width
        y: panel.tailSide === SpeechTailPainter.None ? bubble.shift * bubble.height : 0
        tailSide: panel.tailSide
        accent: panel.accent
        cornerRadius: panel.stacked ? 18 : 22

        Item {
            anchors.fill: parent
            Row {
                id: body
                x: 12
                y: 12
                width: parent.width - 12 - panel.rightMargin
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: panel.thumbSize
                    height: panel.thumbSize
                    radius: 12
                    color: Qt.alpha(panel.accent, 0.12)
                    border.width: 1
                    border.color: Qt.alpha(panel.accent, 0.7)
                    DailyWheelPrizePicture {
                        anchors.centerIn: parent
                        prize: panel.reaction.featured || ({})
                        size: panel.thumbSize - 8
                        animate: panel.motionAllowed && !panel.spinning
                    }
                }
                Column {
                    id: textColumn
                    width: body.width - panel.thumbSize - body.spacing
                    spacing: 4
                    Row {
                        width: parent.width
                        spacing: 6
                        Text {
                            objectName: "daily-wheel-reaction-heroine"
                            width: Math.min(implicitWidth, parent.width - countLabel.width - 6)
                            text: panel.heroine.name || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: panel.accent
                            font.pixelSize: 13 * panel.textScale
                            font.weight: Font.Black
                        }
                        Text {
                            id: countLabel
                            objectName: "daily-wheel-reaction-count"
                            text: "×" + (panel.reaction.count || 1)
                            textFormat: Text.PlainText
                            color: "#FFFFFF"
                            font.pixelSize: 13 * panel.textScale
                            font.weight: Font.Black
                        }
                    }
                    Item {
                        id: textArea
                        width: parent.width
                        height: panel.chipUnder || panel.showAllAction === null
                                ? line.implicitHeight + (panel.chipUnder ? chip.height : 0)
                                : Math.max(line.implicitHeight, chip.height)
                        Text {
                            id: line
                            objectName: "daily-wheel-reaction-text"
                            width: panel.showAllAction === null || panel.chipUnder ? parent.width
                                                                                   : parent.width - chip.width - 6
                            anchors.bottom: panel.chipUnder || panel.showAllAction === null ? undefined : parent.bottom
                            wrapMode: Text.Wrap
                            maximumLineCount: DailyWheelViews.reactionTextLines(panel.chipUnder, panel.stacked)
                            elide: Text.ElideRight
                            text: panel.reaction.text || ""
                            textFormat: Text.PlainText
                            color: "#F2F6FF"
                            font.pixelSize: 14 * panel.textScale
                        }
                        DailyWheelAllWinsChip {
                            id: chip
                            objectName: "dailyWheelReactionAll"
                            visible: panel.showAllAction !== null
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            count: (panel.reaction.wins || []).length
                            accent: panel.accent
                            stacked: panel.stacked
                            textScale: Math.min(panel.textScale, 1.3)
                            showAllAction: panel.showAllAction
                        }
                    }
                }
            }
            // The 10 s countdown, started afresh by a new reaction or epoch.
            Rectangle {
                id: bar
                objectName: "daily-wheel-reaction-progress-" + panel.reactionId + "-" + panel.epoch
                visible: !panel.motionReduced
                x: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                height: 3
                radius: 1.5
                color: panel.accent
                property real fraction: 1
                width: (parent.width - 24) * bar.fraction
                onObjectNameChanged: if (!panel.motionReduced) countdown.restart()
                Component.onCompleted: if (!panel.motionReduced) countdown.restart()
                NumberAnimation {
                    id: countdown
                    target: bar
                    property: "fraction"
                    from: 1
                    to: 0
                    duration: 10000
                }
            }
            AbstractButton {
                id: closeButton
                objectName: "daily-wheel-reaction-close"
                visible: panel.dismissNowAction !== null
                anchors.top: parent.top
                anchors.right: parent.right
                width: 44
                height: 44
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Закрыть")
                ToolTip.visible: closeButton.hovered
                ToolTip.text: qsTr("Закрыть")
                onClicked: {
                    const dismiss = panel.dismissNowAction;
                    if (dismiss)
                        dismiss();
                }
                background: null
                contentItem: null
                AppIcon {
                    objectName: "daily-wheel-reaction-claim"
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}
