import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's range slider: the slider's track and handles, the accent
// between the two. Tab gives the keys to a handle itself, never to the
// slider (whose visualFocus stays false), so each handle marks its own.
Basic.RangeSlider {
    id: control

    background: Rectangle {
        x: control.leftPadding + (control.horizontal ? 0 : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2 : 0)
        implicitWidth: control.horizontal ? 200 : 4
        implicitHeight: control.horizontal ? 4 : 200
        width: control.horizontal ? control.availableWidth : implicitWidth
        height: control.horizontal ? implicitHeight : control.availableHeight
        radius: 2
        color: Qt.alpha(AppColors.surfaceForeground, 0.18)
        opacity: control.enabled ? 1 : 0.38
        scale: control.horizontal && control.mirrored ? -1 : 1

        Rectangle {
            x: control.horizontal ? control.first.position * parent.width : 0
            y: control.horizontal ? 0 : control.second.visualPosition * parent.height
            width: control.horizontal ? (control.second.position - control.first.position) * parent.width
                                      : parent.width
            height: control.horizontal ? parent.height
                                       : (control.second.position - control.first.position) * parent.height
            radius: 2
            color: AppColors.primary
        }
    }

    first.handle: Rectangle {
        x: control.leftPadding + (control.horizontal ? control.first.visualPosition * (control.availableWidth - width)
                                                     : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2
                                                    : control.first.visualPosition * (control.availableHeight - height))
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: control.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForeground, 0.38)
        border.width: control.first.pressed || control.first.hovered ? 4 : 0
        border.color: Qt.alpha(AppColors.primary, 0.35)
        FocusRing { shown: control.first.handle.activeFocus }
    }

    second.handle: Rectangle {
        x: control.leftPadding + (control.horizontal ? control.second.visualPosition * (control.availableWidth - width)
                                                     : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2
                                                    : control.second.visualPosition * (control.availableHeight - height))
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: control.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForeground, 0.38)
        border.width: control.second.pressed || control.second.hovered ? 4 : 0
        border.color: Qt.alpha(AppColors.primary, 0.35)
        FocusRing { shown: control.second.handle.activeFocus }
    }
}
