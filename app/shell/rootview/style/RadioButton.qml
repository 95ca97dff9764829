import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's radio button: a 20 px ring in the on-surface-variant colour,
// the accent with a dot when chosen; a halo on hover and press, a ring for
// keyboard focus.
Basic.RadioButton {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback
    spacing: 8
    font.pixelSize: 14

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: control.checked ? AppColors.primary : AppColors.surfaceForegroundVariant
        opacity: control.enabled ? 1 : 0.38

        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            z: -1
            color: Qt.alpha(control.checked ? AppColors.primary : AppColors.surfaceForeground,
                            control.tintDown ? 0.16 : (control.tintHover ? 0.08 : 0))
        }
        Rectangle {
            anchors.centerIn: parent
            visible: control.checked
            width: 10
            height: 10
            radius: 5
            color: AppColors.primary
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
