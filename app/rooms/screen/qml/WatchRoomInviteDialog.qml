import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// Friends to invite into the room: one page of them to tick; "Отправить"
// answers the ids in the order they were ticked.
Item {
    id: dialog
    objectName: "watch-room-invite-dialog"
    property bool animated: true
    property bool autoLoad: true
    readonly property WatchRoomInviteDialogState inviteState: stateObject
    signal finished(var userIds)

    // The room's sheets stay dark, backdrop or not.
    SheetGround {
        anchors.fill: parent
        radius: 26
        overBackdrop: false
        plainColor: WatchRoomDarkTheme.background
    }

    WatchRoomInviteDialogState {
        id: stateObject
        objectName: "watch-room-invite-state"
    }
    Component.onCompleted: if (autoLoad) stateObject.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTr("Пригласить друзей")
                color: WatchRoomDarkTheme.text
                font.pixelSize: 18
                font.weight: Font.Black
            }
            Button {
                objectName: "watch-room-invite-send"
                text: qsTr("Отправить")
                enabled: stateObject.canSend
                onClicked: dialog.finished(stateObject.selectedIds)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: stateObject.friendsLoading
                running: visible
            }
            CenteredRetryPanel {
                anchors.fill: parent
                visible: !stateObject.friendsLoading && stateObject.hasError
                message: stateObject.friendsError
                onRetry: stateObject.retry()
            }
            Flickable {
                anchors.fill: parent
                visible: !stateObject.friendsLoading && !stateObject.hasError && stateObject.friends.length > 0
                contentHeight: pickGrid.implicitHeight
                clip: true
                FriendPickGrid {
                    id: pickGrid
                    width: parent.width
                    friends: stateObject.friends
                    chosenIds: stateObject.selectedIds
                    animated: dialog.animated
                    onToggled: (userId, chosen) => stateObject.setChosen(userId, chosen)
                }
            }
            Text {
                objectName: "watch-room-invite-empty"
                anchors.centerIn: parent
                visible: !stateObject.friendsLoading && !stateObject.hasError && stateObject.friends.length === 0
                text: qsTr("У вас пока нет друзей для приглашения")
                color: WatchRoomDarkTheme.mutedText
            }
        }
    }
}
