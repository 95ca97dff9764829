import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A page on the page's colour.
Basic.Page {
    id: control
    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
}
