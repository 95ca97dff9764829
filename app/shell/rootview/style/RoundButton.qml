import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import Quorvinel.Core.Ui

// A round button: the accent filled when highlighted, else a soft
// on-surface ground; a tint on hover and press, a ring for keyboard focus.
Basic.RoundButton {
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
    icon.width: 20
    icon.height: 20
    icon.color: control.contentColor
    font.weight: Font.DemiBold

    readonly property color contentColor: !control.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.38)
                                          : (control.highlighted ? "white"
                                                                 : (control.flat ? AppColors.primaryText
                                                                                 : AppColors.surfaceForeground))
    // The ink of the soft ground and its tints: the theme's, or the one a
    // view gives the icon. On a panel that stays dark in both themes (a watch
    // room, a quiz card) that is a light ink, and a ground of the theme's
    // would vanish there in the light theme.
    readonly property color groundInk: Qt.colorEqual(control.icon.color, control.contentColor)
                                       ? AppColors.surfaceForeground : control.icon.color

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
        radius: control.radius
        color: control.highlighted
               ? (control.tintDown ? Qt.darker(AppColors.primary, 1.12) : AppColors.primary)
               : Qt.alpha(control.groundInk, control.tintDown ? 0.18 : (control.tintHover ? 0.12
                                                                           : (control.flat ? 0 : 0.07)))
    }

    // On the control round its background, so a view that draws its own
    // ground keeps the mark.
    FocusRing { shape: control.background ?? control; shown: control.visualFocus; z: 1 }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
