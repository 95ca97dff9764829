import QtQuick
import Quorvinel.Messages.Shared
import Quorvinel.GroupChats

// One item of the message list: the day header where a day starts, the
// unread divider at the first unread message, then the system message or
// the bubble; 10 of space below every row but the oldest one.
Column {
    id: messageRow

    required property GroupChatScreenState chat
    required property var row

    objectName: "groupChatRow_" + messageRow.row.id
    spacing: 0

    DayHeaderPill {
        objectName: "groupChatDayHeader"
        visible: messageRow.row.showsDayHeader === true
        width: messageRow.width
        height: visible ? implicitHeight : 0
        label: messageRow.row.dayLabel || ""
    }

    UnreadDividerPill {
        visible: messageRow.row.showsUnreadDivider === true
        width: messageRow.width
        height: visible ? implicitHeight : 0
    }

    Loader {
        id: content
        width: messageRow.width
        Component.onCompleted: {
            const props = {"chat": messageRow.chat, "row": messageRow.row}
            content.setSource(messageRow.row.isSystem === true ? "GroupChatSystemMessage.qml"
                                                                : "GroupChatMessageBubble.qml", props)
        }
    }

    Item { width: 1; height: messageRow.row.isLast === true ? 0 : 10 }
}
