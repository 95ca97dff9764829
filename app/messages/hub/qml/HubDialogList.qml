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
    // stand (the page's spinner meanwhile).
    readonly property FirstRowsGate firstRows: FirstRowsGate {}
    readonly property bool firstRowsShown: list.firstRows.shown
    readonly property bool rowsShown: list.firstRowsShown || list.tabModel.count === 0
    opacity: list.rowsShown ? 1 : 0
    enabled: list.rowsShown

    model: list.tabModel
    boundsBehavior: Flickable.DragOverBounds
    delegate: HubDialogRow {
        id: dialogRow
        // The gate waiting for this row's body, while it waits.
        property FirstRowsGate waitingGate: null
        bodyBetweenFrames: (dialogRow.ListView.view as HubDialogList)?.firstRows.pending() ?? false
        Component.onCompleted: {
            const owner = dialogRow.ListView.view as HubDialogList;
            if (owner)
                dialogRow.waitingGate = owner.firstRows.rowMade(dialogRow.bodyMade) as FirstRowsGate;
        }
        Component.onDestruction: {
            if (dialogRow.waitingGate)
                dialogRow.waitingGate.rowGone();
        }
        onBodyBuilt: {
            const gate = dialogRow.waitingGate;
            dialogRow.waitingGate = null;
            if (gate)
                gate.bodyBuilt();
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
    header: HubDialogListEnds {
        atEnd: false
    }
    footer: HubDialogListEnds {
        atEnd: true
    }
}
