import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The icon button (and a small text button when it has a label): no ground
// at rest, a round on-surface tint on hover and press, the accent's tint
// while checked, a ring for keyboard focus; icon and label in the
// on-surface colour, dimmed when disabled.
Basic.ToolButton {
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
    padding: 8
    icon.width: 22
    icon.height: 22
    icon.color: control.contentColor
    font.weight: Font.DemiBold

    readonly property color contentColor: !control.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.38)
                                          : (control.checked || control.highlighted ? AppColors.primaryText
                                                                                    : AppColors.surfaceForeground)

    contentItem: AppIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.contentColor
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: control.text !== "" && control.display !== T.AbstractButton.IconOnly ? 14 : Math.min(width, height) / 2
        color: control.tintDown ? Qt.alpha(AppColors.surfaceForeground, 0.16)
             : control.checked || control.highlighted ? Qt.alpha(AppColors.primary, 0.16)
             : control.tintHover ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent"
    }

    // On the control round its background, so a view that draws its own
    // ground keeps the mark.
    FocusRing { shape: control.background ?? control; shown: control.visualFocus; z: 1 }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
