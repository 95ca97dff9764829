import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import Quorvinel.Core.Ui

// Filled by default (the accent, white text, corners of 16, no elevation);
// flat is the text button (corners of 14, the accent's text, a tint on
// hover and press). The click cursor while enabled, a ring for keyboard focus.
Basic.Button {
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
    font.weight: Font.DemiBold
    palette.buttonText: "white"
    palette.brightText: "white"
    palette.windowText: AppColors.primaryText
    icon.color: control.contentColor
    icon.width: 20
    icon.height: 20

    // The label's and icon's colour.
    readonly property color contentColor: !control.enabled
                                          ? Qt.alpha(AppColors.surfaceForeground, 0.38)
                                          : (control.flat && !control.highlighted ? AppColors.primaryText : "white")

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
        implicitWidth: 64
        implicitHeight: 40
        radius: control.flat ? 14 : 16
        color: control.flat
               ? (control.tintDown ? Qt.alpha(AppColors.primary, 0.16)
                               : (control.tintHover ? Qt.alpha(AppColors.primary, 0.08) : "transparent"))
               : (control.enabled ? (control.tintDown ? Qt.darker(AppColors.primary, 1.12)
                                                  : (control.tintHover ? Qt.lighter(AppColors.primary, 1.06)
                                                                     : AppColors.primary))
                                  : Qt.alpha(AppColors.surfaceForeground, 0.12))
    }

    // On the control round its background, so a view that draws its own
    // ground keeps the mark.
    FocusRing { shape: control.background ?? control; shown: control.visualFocus; z: 1 }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
