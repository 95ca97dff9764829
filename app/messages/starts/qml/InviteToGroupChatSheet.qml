pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Starts

// The chats the user may invite into, in a sheet 82 % of the window high:
// a tap invites, the sheet closes with true once the user was added; any
// other way of closing answers nothing.
Popup {
    id: sheet
    objectName: "inviteToGroupChatSheet"
    required property InviteToGroupChatPageState state
    signal done(var result)
    property bool answered: false

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    height: (parent ? parent.height : 600) * 0.82
    x: parent ? (parent.width - sheet.width) / 2 : 0
    y: parent ? parent.height - sheet.height : 0
    leftPadding: 16
    rightPadding: 16
    bottomPadding: 16
    topPadding: 4
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: SheetGround {
        sheetPopup: sheet
        radius: 18
        plainColor: AppColors.card
    }
    Component.onCompleted: sheet.state.onStart()
    onClosed: {
        sheet.state.dispose();
        if (!sheet.answered) sheet.done(null);
    }
    Connections {
        target: sheet.state
        function onAdded() {
            sheet.answered = true;
            sheet.done(true);
            sheet.close();
        }
    }

    Item {
        anchors.fill: parent
        Row {
            id: header
            y: 8
            width: parent.width
            spacing: 12
            UserAvatarView {
                id: avatar
                radius: 22
                name: sheet.state.userName
                photoUrl: sheet.state.userAvatarUrl
                decorationAvatarPath: sheet.state.userDecorationPath
                framePath: sheet.state.userFramePath
            }
            Column {
                width: header.width - avatar.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    text: qsTr("Пригласить в беседу")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: sheet.state.userName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
        Text {
            id: hint
            anchors.top: header.bottom
            anchors.topMargin: 12
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Выберите беседу, где вы создатель или модератор.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        Item {
            id: body
            anchors.top: hint.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width

            AppBusyIndicator {
                objectName: "inviteSheetSpinner"
                anchors.centerIn: parent
                visible: sheet.state.loading
                running: visible
            }
            Column {
                objectName: "inviteSheetError"
                anchors.centerIn: parent
                width: parent.width
                spacing: 8
                visible: !sheet.state.loading && sheet.state.error !== ""
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "error_outline"
                    size: 28
                    color: AppColors.error
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.state.error
                    color: AppColors.surfaceForeground
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Повторить")
                    onClicked: sheet.state.reload()
                }
            }
            Column {
                objectName: "inviteSheetEmpty"
                anchors.centerIn: parent
                width: parent.width
                spacing: 8
                visible: !sheet.state.loading && sheet.state.error === "" && sheet.state.rows.length === 0
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "chat"
                    size: 32
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Нет бесед, куда можно пригласить друга.")
                    color: AppColors.surfaceForeground
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Доступны только беседы, где вы создатель или модератор.")
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ListView {
                objectName: "inviteSheetList"
                anchors.fill: parent
                visible: !sheet.state.loading && sheet.state.error === "" && sheet.state.rows.length > 0
                clip: true
                model: sheet.state.rows
                delegate: Item {
                    id: chatRow
                    required property var modelData
                    required property int index
                    objectName: "inviteChat_" + chatRow.modelData.chatId
                    width: ListView.view.width
                    height: 64
                    enabled: !sheet.state.busy
                    UserAvatarView {
                        id: chatAvatar
                        objectName: "inviteChatAvatar"
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 20
                        name: chatRow.modelData.letter
                        photoUrl: chatRow.modelData.avatarUrl
                    }
                    Column {
                        anchors.left: chatAvatar.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: chatRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: chatRow.modelData.subtitle
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    Item {
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        AppIcon {
                            anchors.centerIn: parent
                            visible: !sheet.state.busy
                            name: "chevron_right"
                            size: 22
                            color: AppColors.surfaceForegroundVariant
                        }
                        AppBusyIndicator {
                            anchors.centerIn: parent
                            visible: sheet.state.busy
                            running: visible
                            width: 18
                            height: 18
                        }
                    }
                    Rectangle {
                        // Between rows only.
                        visible: chatRow.index < sheet.state.rows.length - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: AppColors.outlineVariant
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: sheet.state.inviteAt(chatRow.index)
                    }
                }
            }
        }
    }
}
