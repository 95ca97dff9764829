import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A 4 px round bar: the accent over a faint on-surface track; a sliding
// accent segment while indeterminate.
Basic.ProgressBar {
    id: control

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        y: (control.height - height) / 2
        height: 4
        radius: 2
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
            height: 4
            radius: 2
            color: control.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForeground, 0.38)
        }
        Rectangle {
            visible: control.indeterminate
            y: (parent.height - height) / 2
            width: control.availableWidth * 0.3
            height: 4
            radius: 2
            color: AppColors.primary
            XAnimator on x {
                running: control.indeterminate && control.visible && control.Window.window !== null
                from: -control.availableWidth * 0.3
                to: control.availableWidth
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
