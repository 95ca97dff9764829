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

    AppListView {
        id: list
        objectName: "friendsList"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 4
        model: friendsModel
        // The header and the cards reach the model through the view.
        header: HubFriendsHeader {}
        delegate: HubFriendCard {}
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
}
