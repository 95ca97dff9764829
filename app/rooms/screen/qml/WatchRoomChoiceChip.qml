import QtQuick
import Quorvinel.Rooms

// A borderless choice chip of the Kodik sheet.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    signal chosen()

    implicitWidth: text.implicitWidth + 28
    implicitHeight: 34
    radius: 17
    opacity: chip.enabled ? 1 : 0.45
    color: chip.selected ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.08)
    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        color: chip.selected ? WatchRoomDarkTheme.background : WatchRoomDarkTheme.text
        font.weight: Font.Bold
        font.pixelSize: 13
    }
    TapHandler {
        enabled: chip.enabled
        onTapped: chip.chosen()
    }
    HoverHandler { cursorShape: chip.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
