import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A tip: the inverse of the surface (light on dark, dark on light), corners
// of 8.
Basic.ToolTip {
    id: control
    padding: 8
    font.pixelSize: 12

    contentItem: Text {
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: AppColors.pageBackground
    }

    background: Rectangle {
        radius: 8
        color: Qt.alpha(AppColors.surfaceForeground, 0.92)
    }
}
