import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A pane on the page's colour.
Basic.Pane {
    id: control
    background: Rectangle { color: AppColors.pageBackground }
}
