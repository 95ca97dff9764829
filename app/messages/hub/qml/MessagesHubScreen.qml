import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The messages hub: personal dialogs, friends, group chats and the support,
// over one state object that loads them and keeps them current.
Rectangle {
    id: screen
    objectName: "messagesHubScreen"

    property int startSection: 0
    readonly property MessagesHubScreenState hub: hubState

    color: AppColors.pageBackground

    MessagesHubScreenState {
        id: hubState
        objectName: "messagesHubScreenState"
        startSection: screen.startSection
        view: screen
    }

    Text {
        objectName: "messagesHubTitle"
        x: 16
        y: 16
        text: qsTr("Сообщения")
        color: AppColors.surfaceForeground
        font.pixelSize: 22
        font.weight: Font.Black
    }
}
