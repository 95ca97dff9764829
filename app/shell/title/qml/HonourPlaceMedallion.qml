import QtQuick
import Quorvinel.Core.Ui

// A place in its round medallion: "№" and the place in the place colour.
Rectangle {
    id: medallion
    property int place: 0
    property color placeColor: "#4A90FF"
    property real size: 44
    readonly property bool podium: medallion.place >= 1 && medallion.place <= 3

    width: medallion.size
    height: medallion.size
    radius: medallion.size / 2
    color: "transparent"
    border.width: 1
    border.color: Qt.alpha(medallion.placeColor, 0.68)
    // Top left to bottom right, under the border.
    DiagonalGradientPainter {
        objectName: "honourMedallionFill"
        z: -1
        anchors.fill: parent
        radius: medallion.radius
        from: Qt.alpha(medallion.placeColor, medallion.podium ? 0.34 : 0.22)
        to: Qt.alpha(medallion.placeColor, 0.08)
    }
    HonourRingPainter {
        objectName: "honourRingPainter"
        anchors.fill: parent
        color: medallion.placeColor
        topThree: medallion.podium
    }
    Item {
        anchors.centerIn: parent
        width: medallion.size * 0.7
        height: width
        Text {
            anchors.centerIn: parent
            text: "№" + medallion.place
            textFormat: Text.PlainText
            color: medallion.placeColor
            font.pixelSize: medallion.place < 10 ? 10 : 9
            font.weight: Font.Black
            font.letterSpacing: -0.35
            maximumLineCount: 1
        }
    }
}
