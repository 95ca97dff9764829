import QtQuick
import QtQuick.Controls.Basic as Basic

// Basic's RoundButton with the click cursor while enabled.
Basic.RoundButton {
    id: control

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
