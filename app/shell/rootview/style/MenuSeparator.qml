import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A 1 px outline-variant rule between menu rows.
Basic.MenuSeparator {
    id: control
    contentItem: Rectangle {
        implicitWidth: 188
        implicitHeight: 1
        color: AppColors.outlineVariant
    }
}
