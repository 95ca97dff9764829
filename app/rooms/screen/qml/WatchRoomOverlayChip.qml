import QtQuick
import Quorvinel.Core.Ui

// A chip over the player; with `tappable` the whole pill reports taps.
Rectangle {
    id: chip
    objectName: "watch-room-overlay-chip"
    property string icon
    property string label
    property bool tappable: false
    signal tapped()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.58)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        AppIcon {
            name: chip.icon
            size: 18
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.label
            textFormat: Text.PlainText
            color: "white"
            font.weight: Font.Black
            font.pixelSize: 13
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 190)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler {
        enabled: chip.tappable
        onTapped: chip.tapped()
    }
    HoverHandler { cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
