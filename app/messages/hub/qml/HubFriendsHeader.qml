import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// Above the friend cards: the news strip, the two tiles, and in place of
// the cards the progress, the error panel or the empty card.
Column {
    id: header
    // The list view's model, which knows the hub.
    readonly property FriendsTabModel tab: ListView.view ? ListView.view.model : null
    readonly property MessagesHubScreenState hub: header.tab ? header.tab.hub : null
    width: ListView.view ? ListView.view.width : 0
    readonly property string tabState: header.tab ? header.tab.tabState : "loading"
    readonly property bool storiesShown: header.tab ? header.tab.storiesShown : false
    readonly property var stories: header.tab ? header.tab.stories : []
    readonly property int incomingRequests: header.tab ? header.tab.incomingRequests : 0
    readonly property int count: header.tab ? header.tab.count : 0
    readonly property string emptyText: header.tab ? header.tab.emptyText : ""
    readonly property bool emptyOffersSuggestions: header.tab ? header.tab.emptyOffersSuggestions : false
    readonly property string friendsError: header.hub ? header.hub.friendsError : ""
    spacing: 8
    topPadding: 8
    bottomPadding: 4
    HubFriendsNewsStrip {
        objectName: "friendsNewsStrip"
        width: parent.width
        visible: header.tabState === "list" && header.storiesShown
        shown: header.tabState === "list" && header.storiesShown
        stories: header.stories
        onStoryOpened: (index) => { if (header.hub) header.hub.openFriendStoryAt(index) }
        onFeedOpened: { if (header.hub) header.hub.openFriendsNewsFeedPage() }
    }
    HubFriendTiles {
        width: parent.width
        incomingRequests: header.incomingRequests
        onRequestsOpened: { if (header.hub) header.hub.openFriendRequestsPage() }
        onSuggestionsOpened: { if (header.hub) header.hub.openFriendSuggestionsPage() }
    }
    Item {
        visible: header.tabState === "loading"
        width: parent.width
        height: header.tabState === "loading" ? 92 + 40 : 0
        AppBusyIndicator {
            objectName: "friendsLoadingIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            running: parent.visible
        }
    }
    LoadErrorPanel {
        objectName: "friendsErrorPanel"
        visible: header.tabState === "error"
        width: parent.width
        padding: 16
        title: qsTr("Не удалось загрузить друзей")
        details: header.friendsError
        retryEnabled: true
        onRetried: { if (header.hub) header.hub.retryFriends() }
    }
    Rectangle {
        objectName: "friendsEmptyCard"
        visible: header.tabState === "list" && header.count === 0
        width: parent.width
        height: header.tabState === "list" && header.count === 0 ? emptyColumn.implicitHeight + 40 : 0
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
                text: header.emptyText
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
            Button {
                objectName: "friendsEmptyFindButton"
                visible: header.emptyOffersSuggestions
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Найти друзей")
                icon.name: "person_add"
                onClicked: { if (header.hub) header.hub.openFriendSuggestionsPage() }
            }
        }
    }
}
