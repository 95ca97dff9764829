import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The outlined button of the filter rail, the filter sheet and the option
// picker ("Сбросить", "Очистить"): the accent's label inside an outline in
// the theme's outline colour, beside the filled "Применить".
Button {
    id: control
    flat: true
    background: Rectangle {
        objectName: "homeOutlinedButtonOutline"
        implicitWidth: 64
        implicitHeight: 40
        radius: 16
        color: control.down && AppTouchFeedback.shown ? Qt.alpha(AppColors.primary, 0.16)
             : (control.hovered && AppTouchFeedback.shown ? Qt.alpha(AppColors.primary, 0.08) : "transparent")
        border.width: 1
        border.color: control.enabled ? AppColors.outline : Qt.alpha(AppColors.outline, 0.38)
    }
}
