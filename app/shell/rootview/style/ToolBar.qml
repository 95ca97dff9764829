import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A bar on the page's colour.
Basic.ToolBar {
    id: control
    background: Rectangle {
        implicitHeight: 48
        color: AppColors.pageBackground
    }
}
