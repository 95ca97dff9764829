import QtQuick
import Quorvinel.Rooms

// The room's chat panel: on top the room's summary and the members strip
// (hidden while the keyboard is open), then the chat list and the composer.
Rectangle {
    id: panel
    objectName: "watch-room-chat-panel"
    required property WatchRoomScreenState roomState
    property bool wide: true
    property bool keyboardOpen: false
    property real textScale: 1.0
    // The screen's width: the bubbles' widths are shares of it.
    property real screenWidth: panel.width

    readonly property bool keyboardShown: panel.keyboardOpen || panel.roomState.composerFocused
    readonly property real listBottomPadding: panel.keyboardShown ? 16
                                               : (panel.wide && panel.roomState.controlsVisible ? 88 : 18)

    function focusComposer() { composer.focusField() }

    color: WatchRoomDarkTheme.panel

    Column {
        id: topBlocks
        objectName: "room_top_blocks"
        width: panel.width
        topPadding: 10
        visible: !panel.keyboardShown
        height: visible ? implicitHeight : 0

        WatchRoomSummaryCard {
            id: summary
            objectName: "watch-room-card"
            visible: (summary.room.title || "") !== ""
            x: 12
            width: parent.width - 24
            room: panel.roomState.summaryCard
        }
        Column {
            x: 12
            width: parent.width - 24
            topPadding: summary.visible ? 6 : 0
            spacing: 4
            Text {
                objectName: "watch-room-chat-title"
                visible: !summary.visible
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: WatchRoomDarkTheme.text
                font.pixelSize: 15 * panel.textScale
                font.bold: true
                text: panel.roomState.roomTitle
            }
            Text {
                objectName: "watch-room-status-line"
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: WatchRoomDarkTheme.mutedText
                font.pixelSize: 13 * panel.textScale
                text: panel.roomState.statusLine
            }
        }
        WatchRoomMembersStrip {
            width: parent.width
            height: implicitHeight
            roomState: panel.roomState
            tall: !panel.wide
            textScale: panel.textScale
        }
        Rectangle {
            visible: !panel.wide
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }
    }

    Item {
        id: listArea
        y: topBlocks.height
        width: panel.width
        height: Math.max(0, panel.height - topBlocks.height - composer.height)

        Text {
            objectName: "watch-room-chat-empty"
            visible: chatList.count === 0
            anchors.fill: parent
            anchors.margins: 18
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            color: WatchRoomDarkTheme.mutedText
            font.pixelSize: 14 * panel.textScale
            text: qsTr("Пока нет сообщений. Поздоровайтесь с участниками комнаты.")
        }

        ListView {
            id: chatList
            objectName: "watch-room-chat-list"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            clip: true
            spacing: 2
            bottomMargin: Math.max(panel.listBottomPadding, 12)
            // The rows arrive as a new list on every change of the screen,
            // and a new model puts the view back at its top: the reader at
            // the end stays there, one who scrolled up keeps the row they read.
            readonly property var rows: panel.roomState.chatRows
            onRowsChanged: chatList.takeRows()
            Component.onCompleted: chatList.takeRows()
            function takeRows() {
                const pinned = panel.roomState.chatPinned()
                const top = pinned ? -1 : chatList.indexAt(chatList.width / 2, chatList.contentY + 1)
                const item = top >= 0 ? chatList.itemAtIndex(top) : null
                const offset = item ? chatList.contentY - item.y : 0
                chatList.model = chatList.rows
                if (pinned) {
                    chatList.toEnd()
                } else if (top >= 0 && top < chatList.count) {
                    chatList.positionViewAtIndex(top, ListView.Beginning)
                    chatList.contentY += offset
                }
            }
            // The rows' heights differ, so the list's start (originY) moves as
            // rows are made: the end is measured from it, never from 0.
            function endY(): real {
                return Math.max(chatList.originY,
                                chatList.originY + chatList.contentHeight + chatList.bottomMargin - chatList.height)
            }
            function noteDistance(scrolled: bool) {
                panel.roomState.noteChatDistance(chatList.endY() - chatList.contentY, scrolled)
            }
            // Every move to the end leaves the reader there. The view's own
            // end leaves out the bottom margin, which keeps the last row
            // clear of the composer: the rows it made give the true end.
            function toEnd() {
                chatFollow.stop()
                chatList.positionViewAtEnd()
                chatList.contentY = chatList.endY()
                panel.roomState.noteChatDistance(0, true)
            }
            // New rows take only a reader who sits at the end along; one who
            // scrolled up to read stays where they read.
            onCountChanged: if (panel.roomState.chatPinned()) chatList.toEnd()
            onHeightChanged: if (panel.roomState.chatPinned()) chatList.toEnd()
            // Only the reader's own scrolling (a drag, a flick, the wheel)
            // decides whether they sit at the end: the list's own moves while
            // it makes rows of other heights do not.
            onContentYChanged: chatList.noteDistance(chatList.moving)
            onMovementEnded: chatList.noteDistance(true)
            onContentHeightChanged: chatList.noteDistance(false)
            onOriginYChanged: chatList.noteDistance(false)
            NumberAnimation {
                id: chatFollow
                target: chatList
                property: "contentY"
                duration: 180
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                // Rows made on the way may move the end: land on it.
                onFinished: chatList.toEnd()
            }
            Connections {
                target: panel.roomState
                // Unforced, only a reader within 190 px of the end is taken along.
                function onChatScrollRequested(force, jump) {
                    chatList.forceLayout()
                    const largest = chatList.endY()
                    const left = largest - chatList.contentY
                    if (left < 0) { chatList.toEnd(); return }
                    if (!force && !(panel.roomState.chatVisible && left <= 190)) return
                    if (largest <= chatList.originY) return
                    if (jump) { chatList.toEnd(); return }
                    chatFollow.to = largest
                    chatFollow.restart()
                }
            }
            delegate: WatchRoomChatMessageRow {
                id: chatRow
                required property var modelData
                // The list sits in the panel's list area: two levels up.
                readonly property WatchRoomChatPanel host: chatRow.ListView.view && chatRow.ListView.view.parent
                    ? chatRow.ListView.view.parent.parent as WatchRoomChatPanel : null
                width: chatRow.ListView.view ? chatRow.ListView.view.width : 0
                message: modelData
                screenWidth: chatRow.host ? chatRow.host.screenWidth : width
                animated: chatRow.host ? chatRow.host.roomState.animationsEnabled : false
                onLinkActivated: (link) => { if (chatRow.host) chatRow.host.roomState.openChatLink(link) }
            }
        }
    }

    WatchRoomComposer {
        id: composer
        y: panel.height - height
        width: panel.width
        height: implicitHeight
        roomState: panel.roomState
        textScale: panel.textScale
    }
}
