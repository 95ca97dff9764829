import QtQuick
import QtQuick.Controls
import Quorvinel.Rooms

// A confirmation of the room in its own dark look, over a 62 % black barrier.
Dialog {
    id: dialog
    modal: true
    anchors.centerIn: Overlay.overlay
    palette.window: WatchRoomDarkTheme.panel
    palette.windowText: WatchRoomDarkTheme.text
    palette.text: WatchRoomDarkTheme.text
    palette.base: WatchRoomDarkTheme.background
    palette.button: Qt.rgba(1, 1, 1, 0.08)
    palette.buttonText: WatchRoomDarkTheme.text
    palette.highlight: WatchRoomDarkTheme.accent
    palette.highlightedText: WatchRoomDarkTheme.background
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.62) }
    background: Rectangle {
        color: WatchRoomDarkTheme.panel
        radius: 18
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
    // The app style draws the title in the app theme's colour.
    header: Text {
        objectName: dialog.objectName + "-title"
        text: dialog.title
        visible: dialog.title !== ""
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
        color: WatchRoomDarkTheme.text
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }
}
