pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Games.Wheel

// The heroine's line after a spin, placed by the stage: beside her with a
// speech tail, or stacked over the stage. Shows the spin count, the line,
// the all-wins control for multi-spins and the close control.
Item {
    id: card
    property var reaction: ({})
    property real textScale: 1
    property bool stacked: true
    property var heroine: ({})
    property int tailSide: SpeechTailPainter.None
    property bool motionReduced: false
    property int epoch: 0
    property var showAllAction: null
    property var dismissNowAction: null
    readonly property Item allWinsControl: allWins
    readonly property color accent: card.heroine.accent || "#62DFFF"

    objectName: "daily-wheel-reaction"
    implicitHeight: body.implicitHeight + 26

    SpeechTailPainter {
        objectName: "daily-wheel-reaction-tail"
        visible: card.tailSide !== SpeechTailPainter.None
        x: card.tailSide === SpeechTailPainter.Left ? -14 + 1 : card.width - 1
        y: 47
        width: 14
        height: 23
        side: card.tailSide
        fillColor: Qt.rgba(0x18 / 255, 0x29 / 255, 0x48 / 255, 240 / 255)
        borderColor: Qt.alpha(card.accent, 0.72)
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0x18 / 255, 0x29 / 255, 0x48 / 255, 240 / 255)
        border.color: Qt.alpha(card.accent, 0.72)
    }
    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 13 }
        spacing: 6
        Row {
            spacing: 8
            Text {
                objectName: "daily-wheel-reaction-heroine"
                text: card.heroine.name || ""
                textFormat: Text.PlainText
                color: card.accent
                font.pixelSize: 13 * card.textScale
                font.weight: Font.Black
            }
            Text {
                objectName: "daily-wheel-reaction-count"
                text: "×" + (card.reaction.count || 1)
                textFormat: Text.PlainText
                color: "#FFFFFF"
                font.pixelSize: 13 * card.textScale
                font.weight: Font.Black
            }
        }
        Text {
            objectName: "daily-wheel-reaction-text"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.reaction.text || ""
            textFormat: Text.PlainText
            color: "#F2F6FF"
            font.pixelSize: 15 * card.textScale
        }
        Row {
            spacing: 8
            Button {
                id: allWins
                objectName: "dailyWheelReactionAll"
                visible: card.showAllAction !== null
                text: qsTr("Все выигрыши")
                onClicked: {
                    const show = card.showAllAction;
                    if (show)
                        show();
                }
            }
            Button {
                objectName: "daily-wheel-reaction-close"
                visible: card.dismissNowAction !== null
                text: qsTr("Закрыть")
                onClicked: {
                    const dismiss = card.dismissNowAction;
                    if (dismiss)
                        dismiss();
                }
            }
        }
    }
}
