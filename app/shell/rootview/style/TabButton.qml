import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import Quorvinel.Core.Ui

// A tab: the selected label in the on-surface colour at weight 700 over an
// accent indicator, the others on-surface-variant at weight 500.
Basic.TabButton {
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
    font.weight: control.checked ? Font.Bold : Font.Medium
    palette.windowText: control.checked ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
    palette.brightText: AppColors.surfaceForeground
    palette.buttonText: control.checked ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant

    contentItem: AppIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: !control.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.38)
             : control.checked ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
    }

    background: Item {
        implicitHeight: 44
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
        Rectangle {
            visible: control.checked
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3
            color: AppColors.primary
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.alpha(AppColors.surfaceForeground, control.tintDown ? 0.12 : (control.tintHover ? 0.06 : 0))
        }
    }

    // On the control round its background, so a view that draws its own
    // ground keeps the mark.
    FocusRing { shape: control.background ?? control; shown: control.visualFocus; z: 1; anchors.margins: 2 }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
