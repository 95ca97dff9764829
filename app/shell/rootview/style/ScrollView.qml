import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A scroll view with the app's scroll bars.
Basic.ScrollView {
    id: control
    ScrollBar.vertical: AppScrollBar {
        parent: control
        x: control.mirrored ? 0 : control.width - width
        y: control.topPadding
        height: control.availableHeight
        active: control.ScrollBar.horizontal.active
    }
    ScrollBar.horizontal: AppScrollBar {
        parent: control
        x: control.leftPadding
        y: control.height - height
        width: control.availableWidth
        active: control.ScrollBar.vertical.active
    }
}
