pragma ComponentBehavior: Bound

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

    Repeater {
        model: messageRow.row.showsDayHeader === true ? 1 : 0
        delegate: DayHeaderPill {
            objectName: "groupChatDayHeader"
            width: messageRow.width
            label: messageRow.row.dayLabel || ""
        }
    }

    Repeater {
        model: messageRow.row.showsUnreadDivider === true ? 1 : 0
        delegate: UnreadDividerPill {
            width: messageRow.width
        }
    }

    Repeater {
        model: messageRow.row.isSystem === true ? 0 : 1
        delegate: GroupChatMessageBubble {
            width: messageRow.width
            chat: messageRow.chat
            row: messageRow.row
        }
    }

    Repeater {
        model: messageRow.row.isSystem === true ? 1 : 0
        delegate: GroupChatSystemMessage {
            width: messageRow.width
            chat: messageRow.chat
            row: messageRow.row
        }
    }

    Item { width: 1; height: messageRow.row.isLast === true ? 0 : 10 }
}
