import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One message of the room chat: the bubble (own ones on the right), the
// sender's name in the role colour with the crown or shield, the text with
// its links, and the time.
Item {
    id: row
    // A map of WatchRoomScreenState.chatRows.
    property var message: ({})
    property real screenWidth: 400
    property bool animated: true
    signal linkActivated(string link)

    readonly property bool mine: message.isMine === true
    readonly property bool showName: !mine || message.fromLeader || message.fromModerator
    // The avatar and the 7 px gap before the bubble.
    readonly property real avatarSpan: chatAvatar.width + 7
    objectName: "watch-room-chat-row-" + message.id
    // 2 above and below the row, and 4 more around the bubble: its bottom
    // stands 4 above the avatar's.
    implicitHeight: Math.max(bubble.height + 8, chatAvatar.height) + 4

    WatchRoomChatAvatar {
        id: chatAvatar
        x: row.mine ? row.width - width : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        source: row.message.avatar || ""
        // A blank name shows "?" in the circle, not the stand-in name's letter.
        name: row.message.initial === "?" ? "" : (row.message.name || "")
        framePath: row.message.framePath || ""
        decorationPath: row.message.decorationPath || ""
        fromLeader: row.message.fromLeader === true
        fromModerator: row.message.fromModerator === true
        animated: row.animated
    }

    TextMetrics {
        id: nameMetrics
        font.weight: Font.Black
        text: row.message.name || ""
    }
    TextMetrics {
        id: bodyMetrics
        text: row.message.text || ""
    }

    Item {
        id: bubble
        // The cap follows the screen; the row's own width still bounds it so
        // a bubble never leaves a narrow chat column.
        readonly property real maxWidth: Math.min(row.screenWidth * (row.mine ? 0.70 : 0.68), row.width - row.avatarSpan)
        readonly property real nameWidth: row.showName ? nameMetrics.advanceWidth + 24 : 0
        readonly property color fill: row.mine ? Qt.alpha(AppColors.primary, 0.92) : Qt.rgba(1, 1, 1, 0.08)
        objectName: "watch-room-chat-bubble"
        width: Math.min(maxWidth, Math.max(nameWidth, bodyMetrics.advanceWidth, time.implicitWidth) + 24)
        height: content.height + 18
        x: row.mine ? row.width - row.avatarSpan - width : row.avatarSpan
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6

        // The shape is drawn opaque and faded once as a whole: the small
        // corner piece laid over the round one must not darken it twice.
        Item {
            objectName: "watch-room-chat-bubble-shape"
            anchors.fill: parent
            opacity: bubble.fill.a
            layer.enabled: true
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Qt.rgba(bubble.fill.r, bubble.fill.g, bubble.fill.b, 1)
            }
            // The corner on the sender's side stays sharp.
            Rectangle {
                width: 16
                height: 16
                radius: 4
                color: Qt.rgba(bubble.fill.r, bubble.fill.g, bubble.fill.b, 1)
                anchors.bottom: parent.bottom
                x: row.mine ? parent.width - width : 0
            }
        }

        Column {
            id: content
            x: 12
            y: 9
            width: bubble.width - 24
            spacing: 0
            Row {
                id: nameLine
                objectName: "watch-room-chat-name-line"
                visible: row.showName
                spacing: 4
                Text {
                    objectName: "watch-room-chat-name"
                    width: Math.min(nameMetrics.advanceWidth + 2, content.width - 20)
                    text: row.message.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.message.roleColor || "white"
                    font.weight: Font.Black
                }
                Text {
                    objectName: "watch-room-chat-crown"
                    visible: row.message.fromLeader === true
                    anchors.verticalCenter: parent.verticalCenter
                    text: "👑"
                    color: row.message.roleColor || "white"
                    font.pixelSize: 13
                    lineHeight: 1
                }
                AppIcon {
                    objectName: "watch-room-chat-shield"
                    visible: row.message.fromModerator === true
                    anchors.verticalCenter: parent.verticalCenter
                    name: "shield"
                    size: 15
                    color: row.message.roleColor || "white"
                }
            }
            Item {
                visible: row.showName
                width: 1
                height: 3
            }
            Text {
                id: body
                objectName: "watch-room-chat-text"
                width: content.width
                text: row.message.html || ""
                textFormat: Text.StyledText
                linkColor: "white"
                color: "white"
                wrapMode: Text.Wrap
                onLinkActivated: (link) => row.linkActivated(link)
                HoverHandler { cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
            Item {
                width: 1
                height: 4
            }
            Text {
                id: time
                objectName: "watch-room-chat-time"
                anchors.right: parent.right
                text: row.message.time || ""
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: 11
            }
        }
    }
}
