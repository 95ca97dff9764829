import QtQuick
import Quorvinel.Rooms

// The newest messages over the picture while the chat is hidden; taps pass
// through to the player.
Column {
    id: column
    objectName: "watch-room-floating-messages"
    // Maps with name and text.
    property var messages: []
    property real screenWidth: 400
    // 6 above every bubble, the first one's included.
    topPadding: 6
    spacing: 6

    Repeater {
        model: column.messages
        delegate: Rectangle {
            id: bubble
            objectName: "watch-room-floating-bubble"
            required property var modelData
            readonly property real widest: (parent as WatchRoomFloatingMessages ? (parent as WatchRoomFloatingMessages).screenWidth : 400) * 0.74
            function escapeText(value) {
                return String(value).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                                    .replace(/"/g, "&quot;")
            }
            width: Math.min(bubble.widest, label.implicitWidth + 22)
            height: label.height + 16
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.58)
            border.color: Qt.rgba(1, 1, 1, 0.1)
            Text {
                id: label
                x: 11
                y: 8
                width: Math.min(implicitWidth, bubble.widest - 22)
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: "white"
                font.weight: Font.DemiBold
                text: "<b><font color=\"#b3ffffff\">" + bubble.escapeText(bubble.modelData.name) + ": </font></b>"
                      + bubble.escapeText(bubble.modelData.text)
            }
        }
    }
}
