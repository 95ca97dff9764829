import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A multi-line field drawn as the single-line ones are: the input fill in
// corners of 12, a 1 px outline-variant border, the accent at 1.4 px while
// focused. A bare text area shows nothing of where a person types.
TextArea {
    id: control
    // A dialog whose field has tighter corners sets its own.
    property real radius: 12
    padding: 12
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        radius: control.radius
        color: AppColors.inputFill
        border.width: control.activeFocus ? 1.4 : 1
        border.color: control.activeFocus ? AppColors.primary : AppColors.outlineVariant
    }
}
