import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A bar on the page's colour.
Basic.ToolBar {
    id: control
    background: Rectangle {
        implicitHeight: 48
        color: AppScopes.hasAppBackdrop ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.72, 0.8) : AppColors.pageBackground
    }
}
