pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// The group chats tab: the first load's spinner or error, the pinned
// section and the other chats, the empty text, and the list footer with
// the near-end trigger.
Item {
    id: page
    required property MessagesHubScreenState hub
    readonly property GroupChatsTabModel model: chatsModel

    GroupChatsTabModel {
        id: chatsModel
        hub: page.hub
    }

    // The first rows are made between frames, behind the spinner, and shown
    // together once all stand.
    readonly property FirstRowsGate firstRows: FirstRowsGate {}
    readonly property bool firstRowsShown: page.firstRows.shown
    // The list's own condition, not its visibility (false while the hub is hidden).
    readonly property bool showsList: !page.hub.groupChatsLoading && page.hub.groupChatsError === "" && chatsModel.count > 0

    AppBusyIndicator {
        objectName: "hubChatsSpinner"
        visible: page.hub.groupChatsLoading || (page.showsList && !page.firstRowsShown)
        running: visible
        anchors.centerIn: parent
    }
    LoadErrorPanel {
        objectName: "hubChatsError"
        visible: !page.hub.groupChatsLoading && page.hub.groupChatsError !== ""
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        title: qsTr("Не удалось загрузить беседы")
        details: page.hub.groupChatsError
        retryEnabled: false
    }
    Text {
        objectName: "hubChatsEmpty"
        visible: !page.hub.groupChatsLoading && page.hub.groupChatsError === "" && chatsModel.count === 0
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: chatsModel.emptyText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }

    AppListView {
        id: list
        bottomMargin: listEnd.height
        objectName: "hubChatsList"
        visible: page.showsList
        opacity: page.firstRowsShown ? 1 : 0
        enabled: page.firstRowsShown
        anchors.fill: parent
        model: chatsModel
        boundsBehavior: Flickable.DragOverBounds
        delegate: HubGroupChatRow {
            id: chatRow
            // The gate waiting for this row's body, while it waits.
            property FirstRowsGate waitingGate: null
            bodyBetweenFrames: page.firstRows.pending()
            Component.onCompleted: chatRow.waitingGate = page.firstRows.rowMade(chatRow.bodyMade) as FirstRowsGate
            Component.onDestruction: {
                if (chatRow.waitingGate)
                    chatRow.waitingGate.rowGone();
            }
            onBodyBuilt: {
                const gate = chatRow.waitingGate;
                chatRow.waitingGate = null;
                if (gate)
                    gate.bodyBuilt();
            }
            onTapped: function(chatId) { page.hub.openGroupChatWith(chatId) }
            onActionsRequested: function(chatId) { page.hub.openGroupChatActions(chatId) }
            onPinDragged: function(pinIndex, steps) {
                // The drop's index counts the place before the row is taken out.
                page.hub.movePinnedGroupChat(pinIndex, steps > 0 ? pinIndex + steps + 1 : Math.max(0, pinIndex + steps));
            }
        }
        onContentYChanged: page.hub.onGroupChatListScroll(list.contentHeight - list.height - list.contentY)
        ItemViewEnd {
            id: listEnd
            view: list
            height: page.hub.groupChatsLoadingMore ? 50 : (page.hub.groupChatsHasMore ? 52 : 4)
            AppBusyIndicator {
                visible: page.hub.groupChatsLoadingMore
                running: visible
                width: 22
                height: 22
                anchors.centerIn: parent
            }
            Button {
                objectName: "hubChatsShowMore"
                visible: !page.hub.groupChatsLoadingMore && page.hub.groupChatsHasMore
                anchors.centerIn: parent
                flat: true
                icon.name: "expand_more"
                text: qsTr("Показать ещё")
                onClicked: page.hub.loadMoreGroupChats()
            }
        }
    }
    HubPullRefresh {
        objectName: "hubChatsPull"
        anchors.horizontalCenter: parent.horizontalCenter
        view: list
        onTriggered: page.hub.refresh()
    }
}
