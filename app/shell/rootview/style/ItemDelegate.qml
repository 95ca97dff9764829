import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import Quorvinel.Core.Ui

// A row of a list or menu: on-surface text, a tint on hover, press and
// highlight, a ring for keyboard focus.
Basic.ItemDelegate {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback

    // Enter presses it as Space does. A view's own Keys.onReturnPressed
    // comes first and keeps the key.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat
                && control.enabled) {
            event.accepted = true;
            if (control.checkable && !(control.checked && control.autoExclusive))
                control.toggle();
            control.clicked();
        }
    }
    icon.color: control.contentColor
    icon.width: 20
    icon.height: 20
    font.pixelSize: 14

    readonly property color contentColor: control.enabled ? AppColors.surfaceForeground
                                                          : Qt.alpha(AppColors.surfaceForeground, 0.38)

    contentItem: AppIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: control.display === IconLabel.IconOnly || control.display === IconLabel.TextUnderIcon
                   ? Qt.AlignCenter : Qt.AlignLeft | Qt.AlignVCenter
        icon: control.icon
        text: control.text
        font: control.font
        color: control.contentColor
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 44
        radius: 8
        color: control.tintDown ? Qt.alpha(AppColors.surfaceForeground, 0.14)
             : control.highlighted ? Qt.alpha(AppColors.primary, 0.14)
             : control.tintHover ? Qt.alpha(AppColors.surfaceForeground, 0.07) : "transparent"
        FocusRing { shown: control.visualFocus; anchors.margins: 1 }
    }
}
