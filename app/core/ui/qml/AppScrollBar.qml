import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core.Ui

// The app's scrollbar: 7 px, fully round, no track, shown while scrolling,
// and its thumb can be dragged.
ScrollBar {
    id: bar
    policy: ScrollBar.AsNeeded
    interactive: true
    padding: 1
    minimumSize: 0.06
    background: null
    // The thumb's ink; a bar over a ground that keeps one look in both
    // themes gives that ground's ink.
    property color ink: AppColors.surfaceForeground
    // Only over something to scroll: a view that fits still turns its bar
    // active under a wheel or a drag.
    readonly property bool shown: bar.policy === ScrollBar.AlwaysOn || (bar.active && bar.size < 1)
    contentItem: Rectangle {
        implicitWidth: 7
        implicitHeight: 7
        radius: 999
        color: Qt.alpha(bar.ink, bar.pressed ? 0.55 : 0.38)
        opacity: bar.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
    }
}
