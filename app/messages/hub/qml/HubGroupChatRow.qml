pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One group chat of the chats tab, in its rounded card: the avatar, the
// title with its bell and the evening chat's badge, the time, the preview
// or the evening chat's hours, the unread pill and the actions button.
Item {
    id: row
    required property int index
    required property string kind
    required property string rowKey
    required property string tileKey
    required property double chatId
    required property string title
    required property string avatarUrl
    required property string timeText
    required property string subtitle
    required property int unread
    required property bool closed
    required property bool evening
    required property bool reminderOn
    required property bool muted
    required property int pinIndex
    signal tapped(double chatId)
    signal actionsRequested(double chatId)
    signal pinDragged(int pinIndex, int steps)

    objectName: row.rowKey !== "" ? row.rowKey : "hubChatRow" + row.index
    width: ListView.view ? ListView.view.width : 0
    height: row.kind === "section" ? 30 : 78

    // Set when the row is made: its body is then made between frames (the
    // list's first rows, shown together once all stand); rows made later,
    // as the list scrolls, make theirs at once.
    property bool bodyBetweenFrames: false
    readonly property bool bodyMade: body.item !== null
    signal bodyBuilt()

    IncubatedSlot {
        id: body
        anchors.fill: parent
        asynchronous: row.bodyBetweenFrames
        onBuilt: row.bodyBuilt()
        delegate: Item {
            width: row.width
            height: row.height

            Text {
                visible: row.kind === "section"
                objectName: "hubPinnedChatsSection"
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: row.title
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                font.weight: Font.Bold
            }

            Rectangle {
                id: card
                visible: row.kind !== "section"
                objectName: row.tileKey
                x: 10
                y: 3
                width: parent.width - 20
                height: parent.height - 6
                radius: 12
                color: area.containsMouse ? Qt.alpha(AppColors.surfaceForeground, 0.07) : Qt.alpha(AppColors.card, 0.7)
                border.width: 1
                border.color: Qt.alpha(AppColors.outlineVariant, 0.6)

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: row.tapped(row.chatId)
                    // A press whose release is still queued was a click.
                    onPressAndHold: PointerHold.released() ? row.tapped(row.chatId) : row.actionsRequested(row.chatId)
                }
                UserAvatarView {
                    id: avatar
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    name: row.title !== "" ? row.title : "#"
                    photoUrl: /^https?:\/\//.test(row.avatarUrl) ? row.avatarUrl : ""
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Row {
                        width: parent.width
                        spacing: 6
                        AppIcon {
                            objectName: "hubChatPinIcon"
                            visible: row.kind === "pinned"
                            name: "push_pin"
                            size: 16
                            color: AppColors.surfaceForegroundVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppIcon {
                            visible: row.evening ? row.reminderOn : row.muted
                            name: row.evening ? "notifications" : "notifications_off"
                            size: 16
                            color: row.evening ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            id: titleText
                            objectName: "hubChatTitle"
                            width: Math.min(implicitWidth, parent.width - timeLabel.implicitWidth - 60)
                            text: row.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        AppIcon {
                            objectName: "hubEveningBadge"
                            visible: row.evening
                            name: "verified"
                            size: 16
                            color: AppColors.primaryText
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Text {
                            objectName: "hubChatSubtitle"
                            width: parent.width - (row.closed ? lock.width + 6 : 0)
                            text: row.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            // A title on two lines leaves the card room for one line here.
                            maximumLineCount: titleText.lineCount > 1 ? 1 : 2
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                        AppIcon {
                            id: lock
                            visible: row.closed
                            name: "lock"
                            size: 16
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                Text {
                    id: timeLabel
                    objectName: "hubChatTime"
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    y: 12
                    text: row.timeText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle {
                        objectName: "hubChatUnread"
                        visible: row.unread > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: unreadText.implicitWidth + 16
                        height: unreadText.implicitHeight + 8
                        radius: height / 2
                        color: "#E53935"
                        Text {
                            id: unreadText
                            objectName: "hubChatUnreadText"
                            anchors.centerIn: parent
                            text: String(row.unread)
                            color: "#FFFFFF"
                            font.pixelSize: 12
                            font.weight: Font.Bold
                        }
                    }
                    AppIcon {
                        objectName: "hubPinDragHandle"
                        visible: row.pinIndex >= 0
                        anchors.verticalCenter: parent.verticalCenter
                        name: "drag_handle"
                        size: 20
                        color: AppColors.surfaceForegroundVariant
                        MouseArea {
                            id: handle
                            anchors.fill: parent
                            anchors.margins: -8
                            cursorShape: Qt.SizeVerCursor
                            preventStealing: true
                            property real startY: 0
                            onPressed: function(mouse) { handle.startY = mapToItem(row, 0, mouse.y).y }
                            onReleased: function(mouse) {
                                const dy = mapToItem(row, 0, mouse.y).y - handle.startY;
                                const steps = Math.round(dy / row.height);
                                if (steps !== 0)
                                    row.pinDragged(row.pinIndex, steps);
                            }
                        }
                    }
                    HubIconButton {
                        objectName: "hubChatActions"
                        glyph: "more_vert"
                        tip: qsTr("Действия")
                        onClicked: row.actionsRequested(row.chatId)
                    }
                }
            }
        }
    }
}
