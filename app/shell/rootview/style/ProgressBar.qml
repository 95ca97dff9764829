import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A round bar 4 px high, or as thin as the control is made: the accent over
// a faint on-surface track; a sliding accent segment while indeterminate.
Basic.ProgressBar {
    id: control
    readonly property real barHeight: control.height > 0 ? Math.min(4, control.height) : 4

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        y: (control.height - height) / 2
        height: control.barHeight
        radius: height / 2
        color: Qt.alpha(AppColors.surfaceForeground, 0.14)
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
        clip: true

        Rectangle {
            visible: !control.indeterminate
            y: (parent.height - height) / 2
            width: control.visualPosition * parent.width
            height: control.barHeight
            radius: height / 2
            color: control.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForeground, 0.38)
        }
        Rectangle {
            visible: control.indeterminate
            y: (parent.height - height) / 2
            width: control.availableWidth * 0.3
            height: control.barHeight
            radius: height / 2
            color: AppColors.primary
            // On the UI thread, as every loop of the app (see ImageLoadingRing).
            NumberAnimation on x {
                running: control.indeterminate && control.visible && control.Window.window !== null
                from: -control.availableWidth * 0.3
                to: control.availableWidth
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
