import QtQuick
import Quorvinel.Games.Wheel

// The chance of a prize: an inline pill, or a block with "ШАНС" over the number.
Rectangle {
    id: badge
    property string chanceText
    property color tint: "#8EDFFF"
    property bool inline: false
    property real textScale: 1

    objectName: badge.inline ? "daily-wheel-chance-inline" : "daily-wheel-chance-block"
    implicitWidth: badge.inline ? inlineLabel.implicitWidth + 16 : Math.max(66, block.implicitWidth + 16)
    implicitHeight: badge.inline ? inlineLabel.implicitHeight + 6 : block.implicitHeight + 12
    radius: badge.inline ? height / 2 : 12
    color: Qt.alpha(badge.tint, 0.14)
    border.width: 1
    border.color: Qt.alpha(badge.tint, 0.45)

    Text {
        id: inlineLabel
        visible: badge.inline
        anchors.centerIn: parent
        text: qsTr("Шанс").toUpperCase() + " " + badge.chanceText
        textFormat: Text.PlainText
        color: DailyWheelViews.mix(badge.tint, "white", 0.55)
        font.pixelSize: 11 * badge.textScale
        font.weight: Font.Black
    }
    Column {
        id: block
        visible: !badge.inline
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Шанс").toUpperCase()
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.62)
            font.pixelSize: 9 * badge.textScale
            font.weight: Font.Black
            font.letterSpacing: 0.6
        }
        Text {
            objectName: "daily-wheel-chance-text"
            anchors.horizontalCenter: parent.horizontalCenter
            text: badge.chanceText
            textFormat: Text.PlainText
            color: DailyWheelViews.mix(badge.tint, "white", 0.55)
            font.pixelSize: 15 * badge.textScale
            font.weight: Font.Black
        }
    }
}
