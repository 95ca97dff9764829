import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// The friends tab: the news strip, the two tiles and the friend cards; the
// tiles with a progress indicator while the first load runs, with the error
// panel when it failed and no friend is held.
Item {
    id: page
    required property MessagesHubScreenState hub

    FriendsTabModel {
        id: friendsModel
        hub: page.hub
    }

    // The first cards are made between frames and shown together, with the
    // header, once all stand (a spinner meanwhile).
    readonly property FirstRowsGate firstRows: FirstRowsGate {}
    readonly property bool cardsShown: page.firstRows.shown || friendsModel.count === 0

    AppBusyIndicator {
        objectName: "friendsCardsSpinner"
        visible: !page.cardsShown
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 120
    }

    AppListView {
        id: list
        objectName: "friendsList"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4
        opacity: page.cardsShown ? 1 : 0
        enabled: page.cardsShown
        model: friendsModel
        boundsBehavior: Flickable.DragOverBounds
        // The header and the cards reach the model through the view.
        header: HubFriendsHeader {}
        delegate: HubFriendCard {
            id: friendCard
            // The gate waiting for this card's body, while it waits.
            property FirstRowsGate waitingGate: null
            bodyBetweenFrames: (friendCard.ListView.view?.parent as HubFriendsPage)?.firstRows.pending() ?? false
            Component.onCompleted: {
                const owner = friendCard.ListView.view?.parent as HubFriendsPage;
                if (owner)
                    friendCard.waitingGate = owner.firstRows.rowMade(friendCard.bodyMade) as FirstRowsGate;
            }
            Component.onDestruction: {
                if (friendCard.waitingGate)
                    friendCard.waitingGate.rowGone();
            }
            onBodyBuilt: {
                const gate = friendCard.waitingGate;
                friendCard.waitingGate = null;
                if (gate)
                    gate.bodyBuilt();
            }
        }
        // The header grows upwards once the friends are in (the strip and
        // the tiles in place of the progress): a list still at its top
        // stays there rather than showing the header cut.
        property bool atTop: true
        onMovementEnded: list.atTop = list.atYBeginning
        Connections {
            target: list.headerItem
            function onHeightChanged() {
                if (list.atTop && !list.moving)
                    list.positionViewAtBeginning();
            }
        }
    }
    HubPullRefresh {
        objectName: "friendsPull"
        anchors.horizontalCenter: parent.horizontalCenter
        view: list
        onTriggered: page.hub.refresh()
    }
}
