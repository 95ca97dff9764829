import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// Filled by default (the accent, white text, corners of 16, no elevation);
// flat is the text button (corners of 14). The click cursor while enabled.
Basic.Button {
    id: control
    font.weight: Font.DemiBold
    palette.buttonText: "white"
    palette.brightText: "white"
    palette.windowText: AppColors.primary

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: control.flat ? 14 : 16
        color: control.flat
               ? (control.down ? Qt.alpha(AppColors.primary, 0.16)
                               : (control.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent"))
               : (control.enabled ? (control.down ? Qt.darker(AppColors.primary, 1.12) : AppColors.primary)
                                  : Qt.alpha(AppColors.surfaceForeground, 0.12))
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
