import QtQuick
import QtQuick.Controls.Basic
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
        model: friendsModel.tabState === "list" ? friendsModel : null
        header: Column {
            width: list.width
            spacing: 8
            topPadding: 8
            bottomPadding: 4
            HubFriendsNewsStrip {
                objectName: "friendsNewsStrip"
                width: parent.width
                visible: friendsModel.tabState === "list" && friendsModel.storiesShown
                shown: friendsModel.tabState === "list" && friendsModel.storiesShown
                stories: friendsModel.stories
                onStoryOpened: (index) => page.hub.openFriendStoryAt(index)
                onFeedOpened: page.hub.openFriendsNewsFeedPage()
            }
            HubFriendTiles {
                width: parent.width
                incomingRequests: friendsModel.incomingRequests
                onRequestsOpened: page.hub.openFriendRequestsPage()
                onSuggestionsOpened: page.hub.openFriendSuggestionsPage()
            }
            Item {
                visible: friendsModel.tabState === "loading"
                width: parent.width
                height: visible ? 92 + 40 : 0
                BusyIndicator {
                    objectName: "friendsLoadingIndicator"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    running: parent.visible
                }
            }
            LoadErrorPanel {
                objectName: "friendsErrorPanel"
                visible: friendsModel.tabState === "error"
                width: parent.width
                title: qsTr("Не удалось загрузить друзей")
                details: page.hub.friendsError
                retryEnabled: true
                onRetried: page.hub.retryFriends()
            }
            Rectangle {
                objectName: "friendsEmptyCard"
                visible: friendsModel.tabState === "list" && friendsModel.count === 0
                width: parent.width
                height: visible ? emptyColumn.implicitHeight + 40 : 0
                radius: 18
                color: AppColors.card
                Column {
                    id: emptyColumn
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 10
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "group"
                        size: 42
                        color: AppColors.surfaceForegroundVariant
                    }
                    Text {
                        objectName: "friendsEmptyText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: friendsModel.emptyText
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                    }
                    Button {
                        objectName: "friendsEmptyFindButton"
                        visible: friendsModel.emptyOffersSuggestions
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Найти друзей")
                        icon.name: "person_add"
                        onClicked: page.hub.openFriendSuggestionsPage()
                    }
                }
            }
        }
        delegate: HubFriendCard {
            width: list.width
            onOpened: page.hub.openFriendDialogWith(friendId)
        }
    }
}
