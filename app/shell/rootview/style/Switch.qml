import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's switch: the thumb white when on, the track the accent; a halo
// on the thumb on hover and press, a ring for keyboard focus.
Basic.Switch {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback
    spacing: 10
    font.pixelSize: 14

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
            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                z: -1
                color: Qt.alpha(control.checked ? AppColors.primary : AppColors.surfaceForeground,
                                control.tintDown ? 0.16 : (control.tintHover ? 0.08 : 0))
            }
        }
        FocusRing { shown: control.visualFocus }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppColors.surfaceForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
