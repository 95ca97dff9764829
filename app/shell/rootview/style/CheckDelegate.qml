import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A list row with a check box at its end, in the check box's look.
Basic.CheckDelegate {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback
    font.pixelSize: 14

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 4
        color: control.checkState !== Qt.Unchecked ? AppColors.primary : "transparent"
        border.width: control.checkState !== Qt.Unchecked ? 0 : 2
        border.color: AppColors.surfaceForegroundVariant
        opacity: control.enabled ? 1 : 0.38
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
    }

    contentItem: Text {
        leftPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.mirrored ? 0 : control.indicator.width + control.spacing
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppColors.surfaceForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 44
        radius: 8
        color: control.tintDown ? Qt.alpha(AppColors.surfaceForeground, 0.14)
             : control.tintHover ? Qt.alpha(AppColors.surfaceForeground, 0.07) : "transparent"
        FocusRing { shown: control.visualFocus; anchors.margins: 1 }
    }
}
