import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Rooms

// A hint of the room in its own dark look, whatever the app theme is: white
// text on the room's panel, corners of 8. A child of the control it names.
Basic.ToolTip {
    id: tip
    padding: 8
    font.pixelSize: 12

    contentItem: Text {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: WatchRoomDarkTheme.text
    }

    background: Rectangle {
        radius: 8
        color: WatchRoomDarkTheme.panel
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
}
