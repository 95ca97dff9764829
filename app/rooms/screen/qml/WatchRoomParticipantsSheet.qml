import QtQuick
import Quorvinel.Core.Ui
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The room's members with their roles, each with the menu of what the
// viewer may do to them; the choice goes back to the room screen.
Item {
    id: sheet
    objectName: "watch-room-participants-sheet"
    property WatchRoomScreenState roomState
    // The rows as the sheet was opened: later polls do not change them.
    property var rows: []
    property real bottomInset: 0
    signal actionChosen(var userId, string action)

    // The room's sheets stay dark, backdrop or not.
    SheetGround {
        anchors.fill: parent
        radius: 26
        overBackdrop: false
        plainColor: WatchRoomDarkTheme.background
    }
    Component.onCompleted: refresh()

    // The members as the sheet was opened (shown until it opens again).
    function refresh() { rows = roomState ? roomState.participantsSheetRows() : [] }
    function openMenu(userId, at) {
        memberMenu.entries = roomState ? roomState.memberMenu(userId) : []
        memberMenu.userId = userId
        memberMenu.popup(at, 0, at.height)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Text {
                Layout.fillWidth: true
                text: qsTr("Участники комнаты")
                color: WatchRoomDarkTheme.text
                font.pixelSize: 18
                font.weight: Font.Black
            }
            Rectangle {
                objectName: "watch-room-participants-count"
                implicitWidth: countText.implicitWidth + 20
                implicitHeight: 28
                radius: 14
                color: Qt.rgba(WatchRoomDarkTheme.accent.r, WatchRoomDarkTheme.accent.g,
                               WatchRoomDarkTheme.accent.b, 0.12)
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: sheet.rows.length + "/20"
                    color: WatchRoomDarkTheme.accent
                    font.bold: true
                }
            }
        }
        ListView {
            id: list
            objectName: "watch-room-participants-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            leftMargin: 12
            rightMargin: 12
            bottomMargin: sheet.bottomInset + 12
            spacing: 6
            clip: true
            model: sheet.rows
            delegate: Rectangle {
                id: memberRow
                required property var modelData
                readonly property WatchRoomParticipantsSheet host: memberRow.ListView.view
                                                                   ? memberRow.ListView.view.parent.parent as WatchRoomParticipantsSheet
                                                                   : null
                objectName: "watch-room-member-" + modelData.userId
                width: memberRow.ListView.view ? memberRow.ListView.view.width - 24 : 0
                height: 60
                radius: 18
                color: Qt.rgba(WatchRoomDarkTheme.panel.r, WatchRoomDarkTheme.panel.g,
                               WatchRoomDarkTheme.panel.b, 0.42)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 6
                    spacing: 10
                    FriendAvatar {
                        source: memberRow.modelData.avatar
                        initial: memberRow.modelData.initial
                        animated: memberRow.host && memberRow.host.roomState ? memberRow.host.roomState.animationsEnabled : true
                        letterColor: "white"
                        baseColor: Qt.rgba(1, 1, 1, 0.1)
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Row {
                            width: parent.width
                            spacing: 5
                            Text {
                                width: Math.min(implicitWidth, parent.width - 80)
                                text: memberRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: WatchRoomDarkTheme.text
                                font.weight: Font.Black
                            }
                            Text {
                                objectName: "watch-room-member-self"
                                visible: memberRow.modelData.isSelf
                                text: qsTr("вы")
                                color: WatchRoomDarkTheme.mutedText
                                font.pixelSize: 11
                            }
                            AppIcon {
                                objectName: "watch-room-member-star"
                                visible: memberRow.modelData.isLeader
                                name: "star"
                                size: 18
                                color: "#FFD166"
                            }
                            AppIcon {
                                objectName: "watch-room-member-shield"
                                visible: memberRow.modelData.isModerator
                                name: "shield"
                                size: 17
                                color: "#40C4FF"
                            }
                            AppIcon {
                                objectName: "watch-room-member-muted"
                                visible: memberRow.modelData.chatMuted
                                name: "chat_bubble_outline"
                                size: 17
                                color: WatchRoomDarkTheme.mutedText
                            }
                        }
                        Text {
                            objectName: "watch-room-member-role"
                            text: memberRow.modelData.role
                            color: WatchRoomDarkTheme.mutedText
                            font.pixelSize: 12
                        }
                    }
                    ToolButton {
                        id: memberMenuButton
                        objectName: "watch-room-member-menu-button"
                        visible: memberRow.modelData.showMenu
                        contentItem: AppIcon {
                            name: "more_vert"
                            size: 20
                            color: WatchRoomDarkTheme.text
                        }
                        WatchRoomDarkToolTip {
                            text: qsTr("Действия")
                            visible: memberMenuButton.hovered
                        }
                        onClicked: if (memberRow.host) memberRow.host.openMenu(memberRow.modelData.userId, this)
                    }
                }
            }
        }
    }

    WatchRoomMemberMenu {
        id: memberMenu
        onChosen: (userId, action) => sheet.actionChosen(userId, action)
    }
}
