import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The full screen of one watch room: a spinner while joining, the error view
// with its retry, or the room laid out wide (player and chat side by side)
// or tall (the chat below the player).
Rectangle {
    id: screen
    objectName: "watch-room-screen"

    property string roomId
    property bool autoStart: false
    // Off only for an opener that lends the state its parts before it joins.
    property bool joinOnStart: true
    // The system's text scale; the room never enlarges its text beyond 1.
    property real systemTextScale: 1.0
    readonly property real textScale: Math.min(1.0, systemTextScale)
    // The display the room is shown on, in logical pixels: no side exceeds it.
    property size displaySize: Qt.size(Screen.width, Screen.height)
    readonly property WatchRoomScreenState roomState: roomStateObject
    // The room's route goes (after a leave, a close or the way back).
    signal closed()

    color: "black"
    // The window's own text scale never enlarges the room either.
    AppTextScale.maximum: 1

    WatchRoomScreenState {
        id: roomStateObject
        objectName: "watch-room-screen-state"
        roomId: screen.roomId
        autoStart: screen.autoStart
        view: screen
    }
    Component.onCompleted: if (joinOnStart) roomStateObject.start()
    Component.onDestruction: roomStateObject.dispose()
    // A new window size lays the video out again (its view stays).
    onWidthChanged: if (roomStateObject.hasRoom) roomStateObject.onWindowMetricsChanged()
    onHeightChanged: if (roomStateObject.hasRoom) roomStateObject.onWindowMetricsChanged()

    Connections {
        target: roomStateObject
        function onCloseRequested() { screen.closed() }
        function onLeaveConfirmationRequested() { leaveDialog.open() }
        function onRoomActionsRequested() { actionsPopup.open() }
        function onCloseConfirmationRequested() { closeDialog.open() }
        function onParticipantsRequested() { participantsPopup.open() }
        function onInviteDialogRequested() { invitePopup.open() }
        function onCloseSheetRequested() {
            participantsPopup.close()
            invitePopup.close()
        }
        function onComposerFocusRequested() { chatPanel.focusComposer() }
    }

    BusyIndicator {
        objectName: "watch-room-loading"
        anchors.centerIn: parent
        visible: roomStateObject.loading
        running: visible
    }

    // The room's error view: the reason and a retry that joins again.
    CenteredRetryPanel {
        id: errorPanel
        objectName: "watch-room-error"
        anchors.fill: parent
        visible: !roomStateObject.loading && (roomStateObject.hasError || !roomStateObject.hasRoom)
        message: roomStateObject.hasError ? qsTr(roomStateObject.error) : qsTr("Комната не найдена")
        onRetry: roomStateObject.retry()
    }
    // Without a room there is no top bar: a desktop has no system back key
    // to show, so the way out stays on the page.
    WatchRoomChevronButton {
        objectName: "watch-room-error-back"
        x: 12
        y: 12
        visible: errorPanel.visible
        iconName: "arrow_back"
        Accessible.name: qsTr("Назад")
        onClicked: roomStateObject.goBack()
    }

    Item {
        id: roomLayout
        objectName: "watch-room-layout"
        readonly property var metrics: roomStateObject.layoutFor(screen.width, screen.height, screen.displaySize,
                                                                 roomStateObject.chatVisible,
                                                                 roomStateObject.keyboardOpen)
        readonly property bool wide: metrics.wide
        visible: !roomStateObject.loading && !roomStateObject.hasError && roomStateObject.hasRoom
        width: metrics.width
        height: metrics.height
        clip: true

        // One player area in every layout: its video and its Kodik page are
        // moved and resized, never made again (that would reload the page).
        WatchRoomPlayerArea {
            id: playerArea
            x: roomLayout.metrics.player.x
            y: roomLayout.metrics.player.y
            width: roomLayout.metrics.player.width
            height: roomLayout.metrics.player.height
            roomState: roomStateObject
            landscape: roomLayout.wide
        }

        Rectangle {
            id: chatColumn
            objectName: "watch-room-chat-column"
            visible: roomStateObject.chatVisible
            x: roomLayout.metrics.chat.x
            y: roomLayout.metrics.chat.y
            width: roomLayout.metrics.chat.width
            height: roomLayout.metrics.chat.height
            color: WatchRoomDarkTheme.panel

            WatchRoomChatPanel {
                id: chatPanel
                anchors.fill: parent
                roomState: roomStateObject
                wide: roomLayout.wide
                keyboardOpen: roomStateObject.keyboardOpen
                textScale: screen.textScale
                screenWidth: screen.width
            }
        }
    }

    Popup {
        id: actionsPopup
        objectName: "watch-room-actions-popup"
        property string chosenValue
        modal: true
        width: Math.min(screen.width, 560)
        height: Math.min(actionsSheet.implicitHeight, screen.height * 0.92)
        x: (screen.width - width) / 2
        y: screen.height - height
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.62) }
        background: Item {}
        onAboutToShow: chosenValue = ""
        // The chosen flow starts once the sheet is gone; the controls come back either way.
        onClosed: {
            roomStateObject.revealControls(false)
            if (chosenValue !== "") roomStateObject.chooseRoomAction(chosenValue)
        }
        WatchRoomActionsSheet {
            id: actionsSheet
            anchors.fill: parent
            roomState: roomStateObject
            textScale: screen.textScale
            onChosen: (value) => {
                actionsPopup.chosenValue = value
                actionsPopup.close()
            }
        }
    }

    WatchRoomDarkDialog {
        id: leaveDialog
        objectName: "watch-room-leave-dialog"
        title: qsTr("Выйти из комнаты?")
        Label {
            width: Math.min(screen.width - 80, 420)
            wrapMode: Text.Wrap
            color: WatchRoomDarkTheme.text
            text: qsTr("Вы покинете совместный просмотр. Вернуться можно будет по приглашению или из списка комнат, если комната доступна.")
        }
        footer: DialogButtonBox {
            WatchRoomDialogButton { objectName: "watch-room-leave-dialog-cancel"; text: qsTr("Отмена"); flat: true; onClicked: leaveDialog.reject() }
            WatchRoomDialogButton { objectName: "watch-room-leave-dialog-answer"; text: qsTr("Выйти"); icon.name: "logout"; onClicked: leaveDialog.accept() }
        }
        onAccepted: roomStateObject.leaveRoom()
    }

    WatchRoomDarkDialog {
        id: closeDialog
        objectName: "watch-room-close-dialog"
        title: qsTr("Закрыть комнату?")
        Label {
            width: Math.min(screen.width - 80, 420)
            wrapMode: Text.Wrap
            color: WatchRoomDarkTheme.text
            text: qsTr("Участники больше не смогут подключиться к этому просмотру.")
        }
        footer: DialogButtonBox {
            WatchRoomDialogButton { objectName: "watch-room-close-dialog-cancel"; text: qsTr("Отмена"); flat: true; onClicked: closeDialog.reject() }
            WatchRoomDialogButton { objectName: "watch-room-close-dialog-answer"; text: qsTr("Закрыть"); onClicked: closeDialog.accept() }
        }
        onAccepted: roomStateObject.closeRoom()
    }

    WatchRoomDarkDialog {
        id: microphoneDialog
        objectName: "watch-room-microphone-dialog"
        visible: roomStateObject.microphoneDialogOpen
        closePolicy: Popup.NoAutoClose
        title: qsTr("Доступ к микрофону")
        Label {
            width: Math.min(screen.width - 80, 420)
            wrapMode: Text.Wrap
            color: WatchRoomDarkTheme.text
            text: qsTr("Чтобы надиктовать сообщение в комнату, приложению нужен доступ к микрофону. После подтверждения система покажет стандартный запрос разрешения.")
        }
        footer: DialogButtonBox {
            WatchRoomDialogButton { objectName: "watch-room-microphone-dialog-cancel"; text: qsTr("Отмена"); flat: true; onClicked: microphoneDialog.reject() }
            WatchRoomDialogButton { objectName: "watch-room-microphone-dialog-answer"; text: qsTr("Продолжить"); onClicked: microphoneDialog.accept() }
        }
        onAccepted: roomStateObject.answerMicrophone(true)
        onRejected: roomStateObject.answerMicrophone(false)
    }

    Popup {
        id: participantsPopup
        objectName: "watch-room-participants-popup"
        modal: true
        width: Math.min(screen.width, 720)
        height: screen.height * participantsDrag.fraction
        x: (screen.width - width) / 2
        y: screen.height - height
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.62) }
        background: Item {}
        onAboutToShow: {
            participantsDrag.reset()
            participantsSheet.refresh()
        }
        RoomSheetDrag {
            id: participantsDrag
            objectName: "watch-room-participants-drag"
            initial: 0.74
            minimum: 0.40
            maximum: 0.92
            hostHeight: screen.height
            onDismissed: participantsPopup.close()
        }
        WatchRoomParticipantsSheet {
            id: participantsSheet
            anchors.fill: parent
            roomState: roomStateObject
            onActionChosen: (userId, action) => roomStateObject.memberAction(userId, action)
        }
    }

    Popup {
        id: invitePopup
        objectName: "watch-room-invite-popup"
        modal: true
        width: Math.min(screen.width, 720)
        height: screen.height * inviteDrag.fraction
        x: (screen.width - width) / 2
        y: screen.height - height
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.62) }
        background: Item {}
        onAboutToShow: {
            inviteDrag.reset()
            inviteDialog.inviteState.restart()
        }
        RoomSheetDrag {
            id: inviteDrag
            objectName: "watch-room-invite-drag"
            initial: 0.70
            minimum: 0.45
            maximum: 0.92
            hostHeight: screen.height
            onDismissed: invitePopup.close()
        }
        WatchRoomInviteDialog {
            id: inviteDialog
            anchors.fill: parent
            autoLoad: false
            animated: roomStateObject.animationsEnabled
            onFinished: (ids) => {
                invitePopup.close()
                roomStateObject.sendInvitations(ids)
            }
        }
    }

    // The Kodik voice-over sheet: opens at 64 % of the height, dragged
    // between 38 % and 92 %.
    Connections {
        target: roomStateObject
        function onKodikSettingsRequested() {
            kodikSheetDrag.reset()
            kodikSheetPopup.open()
        }
    }
    Popup {
        id: kodikSheetPopup
        objectName: "watch-room-kodik-sheet-popup"
        modal: true
        width: Math.min(screen.width, 720)
        height: screen.height * kodikSheetDrag.fraction
        x: (screen.width - width) / 2
        y: screen.height - height
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.62) }
        background: Item {}
        onClosed: roomStateObject.closeVoiceSheet()
        WatchRoomKodikOptionsSheet {
            anchors.fill: parent
            values: roomStateObject.voiceSheet
            onDismissed: kodikSheetPopup.close()
            onOptionChosen: (index) => {
                kodikSheetPopup.close()
                roomStateObject.chooseVoiceSheetOption(index)
            }
            onSpeedChosen: (speed) => roomStateObject.setSpeed(speed)
            onQualityChosen: (label) => roomStateObject.setKodikQuality(label)
        }
        RoomSheetDrag {
            id: kodikSheetDrag
            objectName: "watch-room-kodik-sheet-grip"
            initial: 0.64
            minimum: 0.38
            maximum: 0.92
            hostHeight: screen.height
            onDismissed: kodikSheetPopup.close()
        }
    }
}
