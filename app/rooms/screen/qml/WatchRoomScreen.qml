import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Rooms
import Quorvinel.Rooms.Kodik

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

    color: "black"

    WatchRoomScreenState {
        id: roomStateObject
        objectName: "watch-room-screen-state"
        roomId: screen.roomId
        autoStart: screen.autoStart
    }
    Component.onCompleted: if (joinOnStart) roomStateObject.start()

    BusyIndicator {
        objectName: "watch-room-loading"
        anchors.centerIn: parent
        visible: roomStateObject.loading
        running: visible
    }

    // The room's error view: the reason and a retry that joins again.
    Column {
        objectName: "watch-room-error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 14
        visible: !roomStateObject.loading && (roomStateObject.hasError || !roomStateObject.hasRoom)

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 22
            color: "transparent"
            border.color: WatchRoomDarkTheme.accent
            border.width: 3
            Text {
                anchors.centerIn: parent
                text: "!"
                color: WatchRoomDarkTheme.accent
                font.pixelSize: 24 * screen.textScale
                font.bold: true
            }
        }
        Text {
            objectName: "watch-room-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: WatchRoomDarkTheme.text
            font.pixelSize: 15 * screen.textScale
            text: roomStateObject.hasError ? qsTr(roomStateObject.error) : qsTr("Комната не найдена")
        }
        Button {
            objectName: "watch-room-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Повторить")
            onClicked: roomStateObject.retry()
        }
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
        Rectangle {
            id: playerArea
            objectName: "watch-room-player-area"
            x: roomLayout.metrics.player.x
            y: roomLayout.metrics.player.y
            width: roomLayout.metrics.player.width
            height: roomLayout.metrics.player.height
            color: "black"

            // Made once with the screen and kept (a new one would reload
            // the page); it shows a page only while the room is a voice room.
            WatchRoomKodikView {
                id: kodikView
                objectName: "watch-room-kodik-view"
                anchors.fill: parent
                visible: roomStateObject.voiceRoom
                playerLink: roomStateObject.kodikPlayerLink
                controller: roomStateObject.kodikController
                canControl: roomStateObject.userLeads
                playing: roomStateObject.kodikPlaying
                adClickThrough: roomStateObject.adHold
                fillScreen: roomStateObject.fillVideo
                volume: roomStateObject.volume
            }
            Text {
                objectName: "watch-room-player-title"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 12
                width: parent.width - 24
                elide: Text.ElideRight
                textFormat: Text.PlainText
                visible: roomStateObject.controlsVisible
                color: WatchRoomDarkTheme.text
                font.pixelSize: 16 * screen.textScale
                font.bold: true
                text: roomStateObject.roomTitle
            }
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

            Column {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 6
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    color: WatchRoomDarkTheme.text
                    font.pixelSize: 15 * screen.textScale
                    font.bold: true
                    text: roomStateObject.roomTitle
                }
                Text {
                    objectName: "watch-room-status-line"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: WatchRoomDarkTheme.mutedText
                    font.pixelSize: 13 * screen.textScale
                    text: roomStateObject.statusLine
                }
            }
        }
    }
}
