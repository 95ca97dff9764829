pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Rooms
import Quorvinel.Rooms.Lobby

// The friends to invite, at most `maximum`; its close button and "Готово"
// answer the choice, a dismissal answers nothing.
Popup {
    id: picker
    objectName: "watch-room-friend-picker"
    // Maps with userId, name, initial, avatar.
    property var friends: []
    property var initialChosenIds: []
    property int maximum: 20
    property bool animated: true
    readonly property WatchRoomFriendPickerState pickerState: pickerStateObject
    signal done(var result)

    property bool answered: false
    function answer(result) {
        if (answered) return
        answered = true
        done(result)
    }

    modal: true
    padding: 0
    width: parent ? Math.min(parent.width, 640) : 480
    height: parent ? parent.height * pickerDrag.fraction : 560
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    onClosed: answer(null)
    onAboutToShow: pickerDrag.reset()

    WatchRoomFriendPickerState {
        id: pickerStateObject
        chosenIds: picker.initialChosenIds
        maximum: picker.maximum
        view: picker.contentItem
    }

    background: SheetGround { sheetPopup: picker }

    RoomSheetDrag {
        id: pickerDrag
        handleColor: WatchRoomCreateColors.tint(0.28)
        objectName: "watch-room-friend-picker-drag"
        initial: 0.76
        minimum: 0.42
        maximum: 0.94
        hostHeight: picker.parent ? picker.parent.height : 560
        onDismissed: picker.close()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    // Its column takes the free width only when its texts may.
                    Layout.fillWidth: true
                    text: qsTr("Выберите друзей")
                    font.pixelSize: 19
                    font.weight: Font.Black
                    color: WatchRoomCreateColors.text
                }
                Text {
                    objectName: "watch-room-friend-picker-count"
                    Layout.fillWidth: true
                    text: AppTexts.fill(qsTr("{count}/{max} выбрано"),
                                        {"count": pickerStateObject.count, "max": pickerStateObject.maximum})
                    font.pixelSize: 13
                    color: WatchRoomCreateColors.mutedText
                }
            }
            Button {
                id: resetButton
                objectName: "watch-room-friend-picker-reset"
                flat: true
                enabled: pickerStateObject.count > 0
                text: qsTr("Сбросить")
                contentItem: Text {
                    text: resetButton.text
                    font.bold: true
                    color: resetButton.enabled ? WatchRoomCreateColors.accent : WatchRoomCreateColors.mutedText
                }
                onClicked: pickerStateObject.clear()
            }
            ToolButton {
                objectName: "watch-room-friend-picker-close"
                contentItem: AppIcon { name: "close"; size: 22; color: WatchRoomCreateColors.text }
                onClicked: {
                    picker.answer(pickerStateObject.chosenIds)
                    picker.close()
                }
            }
        }
        ListView {
            id: list
            objectName: "watch-room-friend-picker-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            clip: true
            spacing: 4
            model: picker.friends
            ScrollBar.vertical: ScrollBar {}
            delegate: FriendPickerRow {
                id: rowDelegate
                required property var modelData
                width: ListView.view ? ListView.view.width : 0
                userId: rowDelegate.modelData.userId
                name: rowDelegate.modelData.name
                initial: rowDelegate.modelData.initial
                avatar: rowDelegate.modelData.avatar
                animated: picker.animated
                chosen: pickerStateObject.chosenIds.indexOf(rowDelegate.modelData.userId) >= 0
                onToggled: checked => pickerStateObject.toggleFriend(rowDelegate.modelData.userId, checked)
            }
        }
        Button {
            objectName: "watch-room-friend-picker-done"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 18
            Layout.preferredHeight: 48
            onClicked: {
                picker.answer(pickerStateObject.chosenIds)
                picker.close()
            }
            background: Rectangle { radius: 14; color: WatchRoomCreateColors.accent }
            contentItem: Item {
                implicitHeight: 24
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "check"; size: 20; color: WatchRoomCreateColors.accentInk }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Готово")
                        font.bold: true
                        font.pixelSize: 15
                        color: WatchRoomCreateColors.accentInk
                    }
                }
            }
        }
    }
}
