import QtQuick
import Quorvinel.Messages.Shared
import Quorvinel.GroupChats

// One item of the message list: the day header where a day starts, the
// unread divider at the first unread message, then the system message or
// the bubble; 10 of space below every row but the oldest one. The pills are
// made only where they show, and the content follows the row in place when
// its values change.
Column {
    id: messageRow

    required property GroupChatScreenState chat
    required property var row

    objectName: "groupChatRow_" + messageRow.row.id
    spacing: 0

    Loader {
        width: messageRow.width
        active: messageRow.row.showsDayHeader === true
        visible: active
        sourceComponent: DayHeaderPill {
            objectName: "groupChatDayHeader"
            label: messageRow.row.dayLabel || ""
        }
    }

    Loader {
        width: messageRow.width
        active: messageRow.row.showsUnreadDivider === true
        visible: active
        sourceComponent: UnreadDividerPill {}
    }

    Loader {
        id: content
        width: messageRow.width
        sourceComponent: messageRow.row.isSystem === true ? systemMessage : bubble
    }

    Component {
        id: bubble
        GroupChatMessageBubble {
            chat: messageRow.chat
            row: messageRow.row
        }
    }

    Component {
        id: systemMessage
        GroupChatSystemMessage {
            chat: messageRow.chat
            row: messageRow.row
        }
    }

    Item { width: 1; height: messageRow.row.isLast === true ? 0 : 10 }
}
