import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Rooms

// The room's members with their roles, each with the menu of what the
// viewer may do to them; the choice goes back to the room screen.
Rectangle {
    id: sheet
    objectName: "watch-room-participants-sheet"
    property WatchRoomScreenState roomState
    // The rows as the sheet was opened: later polls do not change them.
    property var rows: []
    property real bottomInset: 0
    signal actionChosen(var userId, string action)

    radius: 26
    color: WatchRoomDarkTheme.background
    Component.onCompleted: if (roomState) rows = roomState.participantRows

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
                objectName: "watch-room-member-" + modelData.userId
                width: list.width - 24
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
                        animated: sheet.roomState ? sheet.roomState.animationsEnabled : true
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
                            Text { visible: memberRow.modelData.isLeader; text: "★"; color: "#FFD166"; font.pixelSize: 18 }
                            Text { visible: memberRow.modelData.isModerator; text: "♦"; color: "#40C4FF"; font.pixelSize: 15 }
                            Text { visible: memberRow.modelData.chatMuted; text: "⊘"; color: WatchRoomDarkTheme.mutedText; font.pixelSize: 14 }
                        }
                        Text {
                            objectName: "watch-room-member-role"
                            text: memberRow.modelData.role
                            color: WatchRoomDarkTheme.mutedText
                            font.pixelSize: 12
                        }
                    }
                    ToolButton {
                        objectName: "watch-room-member-menu-button"
                        visible: memberRow.modelData.showMenu
                        text: "⋮"
                        palette.buttonText: WatchRoomDarkTheme.text
                        font.pixelSize: 20
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Действия")
                        onClicked: {
                            menuEntries.model = sheet.roomState ? sheet.roomState.memberMenu(memberRow.modelData.userId) : []
                            memberMenu.userId = memberRow.modelData.userId
                            memberMenu.popup()
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: memberMenu
        objectName: "watch-room-member-menu"
        property var userId: 0
        Instantiator {
            id: menuEntries
            model: []
            delegate: MenuItem {
                required property var modelData
                height: modelData.divider ? 16 : 48
                enabled: !modelData.divider && modelData.enabled
                text: modelData.divider ? "" : modelData.label
                contentItem: Text {
                    text: parent.text
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    color: modelData.danger ? "#ff6b6b" : WatchRoomDarkTheme.text
                    opacity: parent.enabled ? 1 : 0.66
                    verticalAlignment: Text.AlignVCenter
                }
                onTriggered: sheet.actionChosen(memberMenu.userId, modelData.value)
            }
            onObjectAdded: (index, object) => memberMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => memberMenu.removeItem(object)
        }
    }
}
