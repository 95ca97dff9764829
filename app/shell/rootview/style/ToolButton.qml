import QtQuick
import QtQuick.Controls.Basic as Basic

// Basic's ToolButton with the click cursor while enabled.
Basic.ToolButton {
    id: control

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
