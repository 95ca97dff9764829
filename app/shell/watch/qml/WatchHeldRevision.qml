import QtQml
import Quorvinel.Shell.Watch

// The player view revision a host makes its area for: the tab's, except
// while a seek bar is dragged (made afresh, the area would drop the drag),
// then the one that came meanwhile once the drag ends.
QtObject {
    id: held
    required property AnimeWatchTabState tabState
    readonly property int revision: held.tabState ? held.tabState.playerViewRevision : -1
    readonly property bool holding: held.tabState !== null && held.tabState.seekDragging
    property int shown: held.revision
    function follow() {
        if (!held.holding)
            held.shown = held.revision;
    }
    onRevisionChanged: held.follow()
    onHoldingChanged: held.follow()
    Component.onCompleted: held.shown = held.revision
}
