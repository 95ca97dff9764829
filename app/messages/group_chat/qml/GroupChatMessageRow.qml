pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared
import Quorvinel.GroupChats

// One item of the message list: the day header where a day starts, the
// unread divider at the first unread message, then the system message or
// the bubble; 10 of space below every row but the oldest one. The pills are
// made only where they show, and the content follows the row in place when
// its values change.
Item {
    id: messageRow

    required property GroupChatScreenState chat
    required property var row

    // Set when the row is made: its body is then made between frames (the
    // list's first screenful, shown together once all stand); rows made
    // later, as the list scrolls, make theirs at once.
    property bool bodyBetweenFrames: false
    readonly property bool bodyMade: body.item !== null
    signal bodyBuilt()

    objectName: "groupChatRow_" + messageRow.row.id
    // Until its body stands the row takes about the least a message takes,
    // so the list asks for enough rows to fill its first screen.
    implicitHeight: body.item ? body.item.implicitHeight : 64
    height: implicitHeight

    IncubatedSlot {
        id: body
        width: messageRow.width
        height: body.item ? body.item.implicitHeight : 0
        asynchronous: messageRow.bodyBetweenFrames
        onBuilt: messageRow.bodyBuilt()
        delegate: Column {
            width: messageRow.width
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
    }
}
