import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Downloads
import Quorvinel.Messages.GroupManage

// "Новая беседа": the avatar circle (the picked picture, the name's first
// letter or "+"), the name field, and "Создать". It closes with the new
// chat, or with nothing when left.
Page {
    id: page
    objectName: "groupChatCreateScreen"
    signal closed(var result)

    function back() {
        if (page.StackView.view) page.StackView.view.pop();
    }

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
    Component.onCompleted: nameField.input.forceActiveFocus()
    Component.onDestruction: create.dispose()

    GroupChatCreateScreenState {
        id: create
        objectName: "groupChatCreateState"
        view: page
        onCreated: (chat) => {
            page.closed(chat);
            page.back();
        }
    }

    header: GroupManageTopBar {
        title: qsTr("Новая беседа")
        onBack: page.back()
        DownloadsIndicator { anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        id: body
        width: Math.min(560, page.width - 32)
        x: (page.width - width) / 2
        y: 24
        spacing: 20

        Row {
            width: parent.width
            spacing: 16
            AbstractButton {
                id: circle
                objectName: "groupChatCreateAvatar"
                width: 68
                height: 68
                enabled: !create.busy
                hoverEnabled: true
                Accessible.name: qsTr("Изменить аватар")
                Keys.onReturnPressed: circle.clicked()
                onClicked: create.requestPickAvatar()
                background: Rectangle {
                    radius: width / 2
                    color: Qt.alpha(AppColors.primary, circle.hovered ? 0.22 : 0.14)
                    clip: true
                    FocusRing { shown: circle.visualFocus }
                }
                contentItem: Item {
                    Text {
                        objectName: "groupChatCreateLetter"
                        anchors.centerIn: parent
                        visible: create.avatarSource === ""
                        text: create.avatarLetter
                        textFormat: Text.PlainText
                        color: AppColors.primary
                        font.pixelSize: 28
                        font.weight: Font.Bold
                    }
                    // The picked picture fills the circle, not its square.
                    RoundedClip {
                        objectName: "groupChatCreatePictureClip"
                        anchors.fill: parent
                        radius: width / 2
                        visible: create.avatarSource !== ""
                        Image {
                            anchors.fill: parent
                            source: create.avatarSource
                            fillMode: Image.PreserveAspectCrop
                        }
                    }
                }
            }
            GroupChatTitleField {
                id: nameField
                objectName: "groupChatCreateName"
                width: parent.width - circle.width - 16
                anchors.verticalCenter: parent.verticalCenter
                label: qsTr("Название беседы")
                input.enabled: !create.busy
                onTextChanged: create.name = nameField.text
                onAccepted: create.requestCreate()
            }
        }
        Button {
            id: createButton
            objectName: "groupChatCreateButton"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            enabled: !create.busy
            text: create.busy ? qsTr("Создаю…") : qsTr("Создать")
            onClicked: create.requestCreate()
            contentItem: Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "group_add"
                    size: 20
                    color: AppColors.primaryForeground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: createButton.text
                    textFormat: Text.PlainText
                    color: AppColors.primaryForeground
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
