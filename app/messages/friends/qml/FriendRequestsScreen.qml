import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Rail
import Quorvinel.Messages.Friends

// The friend requests received and sent, in two tabs counted by the
// server's totals; on a wide enough window the personal conversations
// stand at its left.
Page {
    id: page
    objectName: "friendRequestsScreen"
    readonly property FriendRequestsScreenState screenState: requests
    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property real windowHeight: page.Window.height > 0 ? page.Window.height : page.height

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    FriendRequestsScreenState {
        id: requests
        objectName: "friendRequestsState"
        view: page
    }

    header: FriendPageHeader {
        title: qsTr("Заявки в друзья")
        onBack: if (page.StackView.view) page.StackView.view.pop()
    }

    ConversationListPage {
        id: rail
        objectName: "friendRequestsRail"
        // Covered by another page, its periodic refresh reloads nothing.
        routeCurrent: page.StackView.view === null || page.StackView.status === StackView.Active
        shown: requests.showsRail(page.windowWidth)
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        mode: "pm"
        layoutKey: "pm:dialogs"
        railWidth: requests.railWidth(page.windowWidth, page.windowHeight)
        onPmSelected: (row) => requests.openRailDialog(row)
    }
    Item {
        objectName: "friendRequestsBody"
        anchors.left: rail.shown ? rail.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        TabBar {
            id: tabs
            objectName: "friendRequestsTabs"
            width: parent.width
            TabButton { objectName: "incomingTab"; text: requests.incomingTabLabel }
            TabButton { objectName: "outgoingTab"; text: requests.outgoingTabLabel }
        }
        FriendRequestsList {
            anchors.top: tabs.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            visible: tabs.currentIndex === 0
            screenState: requests
            incoming: true
        }
        FriendRequestsList {
            anchors.top: tabs.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            visible: tabs.currentIndex === 1
            screenState: requests
            incoming: false
        }
    }
}
