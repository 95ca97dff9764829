pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub
import Quorvinel.Messages.Friends

// One tab of the friend requests page: received or sent requests, in the
// reply's order; pulling down loads again.
Item {
    id: tab
    required property FriendRequestsScreenState screenState
    required property bool incoming
    readonly property var rows: tab.incoming ? tab.screenState.incomingRows : tab.screenState.outgoingRows

    FriendPageStates {
        id: states
        anchors.fill: parent
        loading: tab.screenState.loading
        hasPage: tab.screenState.hasPage
        errorText: tab.screenState.errorText
        retryable: true
        empty: tab.rows.length === 0
        emptyText: tab.incoming ? qsTr("Входящих заявок пока нет") : qsTr("Исходящих заявок пока нет")
        onRetry: tab.screenState.refresh()
    }
    ListView {
        id: list
        objectName: tab.incoming ? "incomingRequests" : "outgoingRequests"
        anchors.fill: parent
        anchors.margins: 12
        visible: states.showsList
        spacing: 8
        model: tab.rows
        onDragEnded: if (list.contentY < list.originY - 64) tab.screenState.refresh()
        delegate: FriendPageRow {
            id: row
            required property var modelData
            rowData: row.modelData
            objectName: "friendRequestRow-" + row.modelData.requestId
            onTapped: tab.screenState.openProfile(row.modelData.userId)
            HubIconButton {
                objectName: "rejectRequest"
                visible: tab.incoming
                glyph: "close"
                tip: qsTr("Отклонить")
                enabled: !tab.screenState.busy
                onClicked: tab.screenState.reject(row.modelData.requestId)
            }
            HubIconButton {
                objectName: "acceptRequest"
                visible: tab.incoming
                glyph: "check"
                tip: qsTr("Принять")
                enabled: !tab.screenState.busy
                onClicked: tab.screenState.accept(row.modelData.requestId)
            }
            HubIconButton {
                objectName: "messageRequestUser"
                visible: !tab.incoming
                glyph: "chat_bubble"
                tip: qsTr("Сообщение")
                onClicked: tab.screenState.openDialog(row.modelData.requestId)
            }
            HubIconButton {
                objectName: "cancelRequest"
                visible: !tab.incoming
                glyph: "undo"
                tip: qsTr("Отменить заявку")
                enabled: !tab.screenState.busy
                onClicked: tab.screenState.cancel(row.modelData.requestId)
            }
        }
    }
}
