import QtQuick
import QtQuick.Controls
import Quorvinel.Rooms

// A row of a room menu: white text on the dark panel, a tint on hover and
// keyboard highlight.
MenuItem {
    id: entry
    font.pixelSize: 14
    contentItem: Text {
        text: entry.text
        font: entry.font
        color: entry.enabled ? WatchRoomDarkTheme.text : WatchRoomDarkTheme.mutedText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 40
        x: 4
        width: entry.width - 8
        radius: 8
        color: entry.down ? Qt.rgba(1, 1, 1, 0.14)
             : entry.highlighted || entry.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
}
