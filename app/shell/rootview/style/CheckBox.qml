import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's check box: an 18 px square with corners of 4, an outline in
// the on-surface-variant colour when clear, the accent filled with a white
// mark when checked; a halo on hover and press, a ring for keyboard focus.
Basic.CheckBox {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback
    spacing: 8
    font.pixelSize: 14

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 4
        color: control.checkState !== Qt.Unchecked ? AppColors.primary : "transparent"
        border.width: control.checkState !== Qt.Unchecked ? 0 : 2
        border.color: AppColors.surfaceForegroundVariant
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
        AppIcon {
            anchors.centerIn: parent
            visible: control.checkState === Qt.Checked
            name: "check"
            size: 16
            color: "white"
        }
        Rectangle {
            anchors.centerIn: parent
            visible: control.checkState === Qt.PartiallyChecked
            width: 10
            height: 2
            color: "white"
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
