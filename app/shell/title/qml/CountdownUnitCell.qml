import QtQuick
import Quorvinel.Shell.Title

// One unit of the countdown: its number inside the progress ring, the unit
// under it.
Column {
    id: cell
    property string value
    property string label
    property real progress: 0
    property color accentColor: "#4A90FF"
    property color trackColor: "#DCE6F7"
    property color labelColor: "gray"
    property real ringSize: 40
    property real cellWidth: 40
    property real numberFontSize: 16
    property real labelFontSize: 10
    property real ringGap: 3
    property real labelHeight: 14

    width: cell.cellWidth
    spacing: cell.ringGap

    Item {
        width: cell.cellWidth
        height: cell.ringSize
        CountdownRingPainter {
            id: ring
            width: cell.ringSize
            height: cell.ringSize
            anchors.horizontalCenter: parent.horizontalCenter
            progress: cell.progress
            accentColor: cell.accentColor
            trackColor: cell.trackColor
            Text {
                // Inset at the sides only: the value keeps the ring's full height.
                anchors.fill: parent
                anchors.leftMargin: 3
                anchors.rightMargin: 3
                text: cell.value
                color: cell.accentColor
                font.pixelSize: cell.numberFontSize
                font.weight: Font.Bold
                fontSizeMode: Text.Fit
                minimumPixelSize: 6
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    Text {
        width: cell.cellWidth
        height: cell.labelHeight
        text: cell.label
        color: cell.labelColor
        font.pixelSize: cell.labelFontSize
        lineHeight: 1.0
        fontSizeMode: Text.Fit
        minimumPixelSize: 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
