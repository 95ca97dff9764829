import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// An answer of the room's dialogs in the room's own dark look, whatever the
// app theme: flat is the text button in the room's accent, else filled with
// the accent and near-black words.
Button {
    id: control
    readonly property color ink: control.flat ? WatchRoomDarkTheme.accent : WatchRoomDarkTheme.background

    icon.color: control.ink
    contentItem: AppIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.ink
    }
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: control.flat ? 14 : 16
        color: control.flat
               ? (control.down ? Qt.alpha(WatchRoomDarkTheme.accent, 0.16)
                               : (control.hovered ? Qt.alpha(WatchRoomDarkTheme.accent, 0.08) : "transparent"))
               : (control.down ? Qt.darker(WatchRoomDarkTheme.accent, 1.12) : WatchRoomDarkTheme.accent)
    }
}
