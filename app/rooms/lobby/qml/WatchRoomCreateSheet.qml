import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms
import Quorvinel.Rooms.Lobby

// "Новая комната": the player, the access, the automatic next episode, the
// episode (internal player), the friends to invite and "Создать и войти".
// Answers the created room, or nothing when closed; a failed creation
// leaves it open with its choices.
Popup {
    id: sheet
    objectName: "watch-room-create-sheet"
    property var anime: null
    property var userId: 0
    readonly property WatchRoomCreateSheetState sheetState: sheetStateObject
    signal done(var result)

    property bool answered: false
    function answer(result) {
        if (answered) return
        answered = true
        done(result)
    }

    modal: true
    padding: 0
    closePolicy: sheetStateObject.creating ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    width: parent ? Math.min(parent.width, 680) : 560
    height: parent ? parent.height * createDrag.fraction : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    onClosed: answer(null)
    onAboutToShow: createDrag.reset()

    WatchRoomCreateSheetState {
        id: sheetStateObject
        anime: sheet.anime
        userId: sheet.userId
        // An item made by this file: the popup's own content item has no
        // QML engine to build the friend picker with.
        view: scroller
        onFinished: result => {
            sheet.answer(result)
            sheet.close()
        }
    }
    Component.onCompleted: sheetStateObject.start()
    Component.onDestruction: sheetStateObject.dispose()

    background: SheetGround { sheetPopup: sheet }

    RoomSheetDrag {
        id: createDrag
        handleColor: WatchRoomCreateColors.tint(0.28)
        objectName: "watch-room-create-drag"
        initial: 0.86
        minimum: 0.55
        maximum: 0.96
        hostHeight: sheet.parent ? sheet.parent.height : 640
        enabled: !sheetStateObject.creating
        onDismissed: sheet.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: form.implicitHeight + 40
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 20
            y: 16
            width: scroller.width - 40
            spacing: 12
            enabled: !sheetStateObject.creating

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Новая комната")
                    font.pixelSize: 21
                    font.weight: Font.Black
                    color: WatchRoomCreateColors.text
                }
                ToolButton {
                    objectName: "watch-room-create-close"
                    contentItem: AppIcon { name: "close"; size: 22; color: WatchRoomCreateColors.text }
                    onClicked: sheet.close()
                }
            }

            SectionLabel { text: qsTr("Плеер") }
            SegmentedChoice {
                objectName: "watch-room-create-player"
                Layout.fillWidth: true
                labels: [qsTr("Внутренний"), qsTr("Озвучка")]
                enabledFlags: [sheetStateObject.internalAvailable, sheetStateObject.kodikAvailable]
                current: sheetStateObject.playerType
                active: !sheetStateObject.creating
                onChosen: index => sheetStateObject.playerType = index
            }

            SectionLabel { text: qsTr("Доступ") }
            SegmentedChoice {
                objectName: "watch-room-create-access"
                Layout.fillWidth: true
                labels: [qsTr("Публичная"), qsTr("По приглашению")]
                current: sheetStateObject.visibility
                active: !sheetStateObject.creating
                onChosen: index => sheetStateObject.visibility = index
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Автопереход следующей серии")
                        wrapMode: Text.Wrap
                        font.bold: true
                        font.pixelSize: 15
                        color: WatchRoomCreateColors.text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Когда серия закончится, создатель комнаты автоматически переключит всех участников на следующую.")
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: WatchRoomCreateColors.mutedText
                    }
                }
                Switch {
                    objectName: "watch-room-create-auto-next"
                    checked: sheetStateObject.autoNext
                    onToggled: sheetStateObject.autoNext = checked
                }
            }

            SectionLabel {
                visible: sheetStateObject.playerType === 0
                text: qsTr("Серия")
            }
            ComboBox {
                objectName: "watch-room-create-episode"
                Layout.fillWidth: true
                visible: sheetStateObject.playerType === 0
                model: sheetStateObject.episodeTitles
                currentIndex: sheetStateObject.episodeTitles.length > 0 ? sheetStateObject.shownEpisodeIndex : -1
                onActivated: index => sheetStateObject.episodeIndex = Math.max(0, index)
            }

            RowLayout {
                Layout.fillWidth: true
                SectionLabel {
                    Layout.fillWidth: true
                    text: qsTr("Пригласить друзей")
                }
                Button {
                    id: resetFriendsButton
                    objectName: "watch-room-create-reset-friends"
                    visible: sheetStateObject.selectedFriendIds.length > 0
                    flat: true
                    text: qsTr("Сбросить")
                    contentItem: Text {
                        text: resetFriendsButton.text
                        font.bold: true
                        color: resetFriendsButton.enabled ? WatchRoomCreateColors.accent : WatchRoomCreateColors.mutedText
                    }
                    onClicked: sheetStateObject.clearFriends()
                }
            }
            BusyIndicator {
                objectName: "watch-room-create-friends-loading"
                Layout.alignment: Qt.AlignHCenter
                visible: sheetStateObject.friendsLoading
                running: visible
            }
            InlineRetryRow {
                Layout.fillWidth: true
                visible: sheetStateObject.hasFriendsError
                message: sheetStateObject.friendsError
                onRetry: sheetStateObject.retryFriends()
            }
            SelectedFriendsStrip {
                Layout.fillWidth: true
                visible: sheetStateObject.friendCount > 0
                friends: sheetStateObject.selectedFriends
                count: sheetStateObject.selectedFriendIds.length
                maximum: sheetStateObject.maximum
                active: !sheetStateObject.creating
                animated: sheetStateObject.animationsEnabled
                onRemove: userId => sheetStateObject.removeFriend(userId)
                onAdd: sheetStateObject.requestFriendPicker()
            }
            Text {
                objectName: "watch-room-create-no-friends"
                Layout.fillWidth: true
                visible: !sheetStateObject.friendsLoading && !sheetStateObject.hasFriendsError
                         && sheetStateObject.friendCount === 0
                text: qsTr("Список друзей пуст. Приватную комнату можно создать сейчас, а друзей пригласить позже из комнаты.")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: WatchRoomCreateColors.mutedText
            }

            Button {
                objectName: "watch-room-create-submit"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                Layout.topMargin: 6
                enabled: !sheetStateObject.creating
                onClicked: sheetStateObject.requestCreate()
                background: Rectangle {
                    radius: 15
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#4a90ff" }
                        GradientStop { position: 1; color: "#7b5cff" }
                    }
                }
                contentItem: Item {
                    implicitHeight: 24
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !sheetStateObject.creating
                            name: "live_tv"
                            size: 20
                            color: "white"
                        }
                        BusyIndicator {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: sheetStateObject.creating
                            running: visible
                            width: 20
                            height: 20
                        }
                        Text {
                            objectName: "watch-room-create-submit-label"
                            anchors.verticalCenter: parent.verticalCenter
                            text: sheetStateObject.creating ? qsTr("Создаём…") : qsTr("Создать и войти")
                            font.bold: true
                            font.pixelSize: 15
                            color: "white"
                        }
                    }
                }
            }
        }
    }

    component SectionLabel: Text {
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 0.4
        color: WatchRoomCreateColors.mutedText
    }
}
