import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's switch: the thumb white when on, the track the accent.
Basic.Switch {
    id: control

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 16
        color: control.checked ? AppColors.switchTrackOn : AppColors.switchTrackOff
        opacity: control.enabled ? 1 : 0.5

        Rectangle {
            x: control.checked ? parent.width - width - 4 : 4
            y: (parent.height - height) / 2
            width: 24
            height: 24
            radius: 12
            color: control.checked ? AppColors.switchThumbOn : AppColors.switchThumbOff
            Behavior on x {
                enabled: !control.down
                NumberAnimation { duration: 120 }
            }
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
