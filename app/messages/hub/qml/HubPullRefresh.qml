import QtQuick
import Quorvinel.Core.Ui

// The pull-to-refresh of one of the hub's pages: the arc follows a pull past
// the list's top (its header included), and letting go more than 70 past it
// asks the hub to refresh every list.
PullRefreshArc {
    id: arc
    required property Flickable view
    signal triggered()

    // A list at rest stands at its origin less its top margin.
    pull: arc.view ? Math.max(0, arc.view.originY - arc.view.topMargin - arc.view.contentY) : 0
    Connections {
        target: arc.view
        function onDragEnded() {
            if (arc.pull > 70)
                arc.triggered();
        }
    }
}
