import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The scrolling list of a dialogs page: its rows, the empty text above and
// the list footer (and on the support page the board) below.
AppListView {
    id: list
    required property MessagesHubScreenState hub
    required property DialogsTabModel tabModel
    property bool supportPage: false

    // The first rows are made between frames and shown together once all
    // stand (the page's spinner meanwhile); rows made after that make their
    // bodies at once.
    property bool firstRowsShown: false
    // Read without a notice, so a row reads it once, when it is made.
    readonly property var firstRows: ({"shown": false})
    property int rowsInMaking: 0
    function firstRowsPending(): bool {
        return !list.firstRows.shown;
    }
    function noteRowStands() {
        if (list.firstRowsShown || list.rowsInMaking > 0)
            return;
        list.firstRows.shown = true;
        list.firstRowsShown = true;
    }
    readonly property bool rowsShown: list.firstRowsShown || list.tabModel.count === 0
    opacity: list.rowsShown ? 1 : 0
    enabled: list.rowsShown

    model: list.tabModel
    boundsBehavior: Flickable.DragOverBounds
    delegate: HubDialogRow {
        id: dialogRow
        property bool counted: false
        bodyBetweenFrames: (dialogRow.ListView.view as HubDialogList)?.firstRowsPending() ?? false
        Component.onCompleted: {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (!owner)
                return;
            if (dialogRow.bodyMade) {
                owner.noteRowStands();
            } else {
                dialogRow.counted = true;
                ++owner.rowsInMaking;
            }
        }
        Component.onDestruction: {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (dialogRow.counted && owner)
                --owner.rowsInMaking;
        }
        onBodyBuilt: {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (!dialogRow.counted || !owner)
                return;
            dialogRow.counted = false;
            --owner.rowsInMaking;
            owner.noteRowStands();
        }
        onTapped: function(index) {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (owner)
                owner.tabModel.open(index);
        }
        onActionsRequested: function(index) {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (owner)
                owner.tabModel.openActions(index);
        }
        onPinDragged: function(pinIndex, steps) {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (!owner)
                return;
            const pins = owner.tabModel.shownPinIds;
            const target = Math.max(0, Math.min(pins.length - 1, pinIndex + steps));
            if (target !== pinIndex)
                owner.hub.moveShownPin(pinIndex, target, pins);
        }
    }
    onContentYChanged: {
        if (list.tabModel.count > 0 && list.tabModel.showsFooter && list.hub.dialogSort !== 5)
            list.hub.onDialogListScroll(list.contentHeight - list.height - list.contentY);
    }
    onDragEnded: {
        if (list.contentY < -70)
            list.hub.refresh();
    }
    header: HubDialogListEnds {
        atEnd: false
    }
    footer: HubDialogListEnds {
        atEnd: true
    }
}
