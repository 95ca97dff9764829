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
    // together once all stand; rows made after that make their bodies at once.
    property bool firstRowsShown: false
    // Read without a notice, so a row reads it once, when it is made.
    readonly property var firstRows: ({"shown": false})
    property int rowsInMaking: 0
    function firstRowsPending(): bool {
        return !page.firstRows.shown;
    }
    function noteRowStands() {
        if (page.firstRowsShown || page.rowsInMaking > 0)
            return;
        page.firstRows.shown = true;
        page.firstRowsShown = true;
    }

    AppBusyIndicator {
        objectName: "hubChatsSpinner"
        visible: page.hub.groupChatsLoading || (list.visible && !page.firstRowsShown)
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
        visible: !page.hub.groupChatsLoading && page.hub.groupChatsError === "" && chatsModel.count > 0
        opacity: page.firstRowsShown ? 1 : 0
        enabled: page.firstRowsShown
        anchors.fill: parent
        model: chatsModel
        boundsBehavior: Flickable.DragOverBounds
        delegate: HubGroupChatRow {
            id: chatRow
            property bool counted: false
            bodyBetweenFrames: page.firstRowsPending()
            Component.onCompleted: {
                if (chatRow.bodyMade) {
                    page.noteRowStands();
                } else {
                    chatRow.counted = true;
                    ++page.rowsInMaking;
                }
            }
            Component.onDestruction: {
                if (chatRow.counted && page)
                    --page.rowsInMaking;
            }
            onBodyBuilt: {
                if (!chatRow.counted)
                    return;
                chatRow.counted = false;
                --page.rowsInMaking;
                page.noteRowStands();
            }
            onTapped: function(chatId) { page.hub.openGroupChatWith(chatId) }
            onActionsRequested: function(chatId) { page.hub.openGroupChatActions(chatId) }
            onPinDragged: function(pinIndex, steps) {
                // The drop's index counts the place before the row is taken out.
                page.hub.movePinnedGroupChat(pinIndex, steps > 0 ? pinIndex + steps + 1 : Math.max(0, pinIndex + steps));
            }
        }
        onContentYChanged: page.hub.onGroupChatListScroll(list.contentHeight - list.height - list.contentY)
        onDragEnded: {
            if (list.contentY < -70)
                page.hub.refresh();
        }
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
}
