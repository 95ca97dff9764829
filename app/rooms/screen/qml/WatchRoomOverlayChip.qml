import QtQuick
import Quorvinel.Core.Ui

// A chip over the player; taps go to onTap when there is one.
Rectangle {
    id: chip
    objectName: "watch-room-overlay-chip"
    property string icon
    property string label
    property var tapAction: null
    readonly property bool tappable: typeof chip.tapAction === "function"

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
        onTapped: chip.tapAction()
    }
    HoverHandler { cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
