import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.Basic.impl
import Quorvinel.Core.Ui

// Basic's busy indicator with its fade on the UI thread: an animator started
// in a window that draws no frames (a start in the tray, a window hidden to
// it) never finishes, and keeps the animation timer ticking at the frame rate.
// The app's style gives it to every BusyIndicator; views that import the
// Basic controls directly use it by this name.
Basic.BusyIndicator {
    id: control
    // The arc's colour (the primary colour unless it stands on it).
    property color color: AppColors.primary

    contentItem: BusyIndicatorImpl {
        implicitWidth: 48
        implicitHeight: 48

        pen: control.color
        fill: control.color

        running: control.running
        opacity: control.running ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
