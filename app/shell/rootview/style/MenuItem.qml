import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl
import Quorvinel.Core.Ui

// A menu's row: on-surface text and icon, a tint on hover and highlight, a
// check mark when checkable and checked, a chevron for a submenu.
Basic.MenuItem {
    id: control

    // Off where the view holds its touch feedback: hover and press draw no
    // tint (the focus ring stays).
    readonly property bool touchFeedback: AppTouchFeedback.shown
    readonly property bool tintDown: control.down && control.touchFeedback
    readonly property bool tintHover: control.hovered && control.touchFeedback
    // The label stands well inside the row's tint, which is inset 4 from
    // the menu's edge.
    horizontalPadding: 14
    icon.color: control.contentColor
    icon.width: 20
    icon.height: 20
    font.pixelSize: 14

    readonly property color contentColor: control.enabled ? AppColors.surfaceForeground
                                                          : Qt.alpha(AppColors.surfaceForeground, 0.38)

    indicator: AppIcon {
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        visible: control.checkable
        name: control.checked ? "check" : ""
        size: 18
        color: AppColors.primaryText
    }

    arrow: AppIcon {
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        visible: control.subMenu
        name: control.mirrored ? "chevron_left" : "chevron_right"
        size: 18
        color: control.contentColor
    }

    contentItem: AppIconLabel {
        readonly property real arrowPadding: control.subMenu && control.arrow ? control.arrow.width + control.spacing : 0
        readonly property real indicatorPadding: control.checkable && control.indicator ? control.indicator.width + control.spacing : 0
        leftPadding: !control.mirrored ? indicatorPadding : arrowPadding
        rightPadding: control.mirrored ? indicatorPadding : arrowPadding
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: Qt.AlignLeft | Qt.AlignVCenter
        icon: control.icon
        text: control.text
        font: control.font
        color: control.contentColor
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        x: 4
        width: control.width - 8
        radius: 8
        // Without feedback the menu still marks the row the keys are on.
        color: control.tintDown ? Qt.alpha(AppColors.surfaceForeground, 0.14)
             : (control.highlighted && (control.touchFeedback || control.visualFocus)) || control.tintHover
               ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent"
    }
}
