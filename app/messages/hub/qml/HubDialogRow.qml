pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One dialog, pinned dialog or recent contact of the hub's lists, in its
// rounded card: avatar, name with the time, the preview with the unread
// count.
Item {
    id: row
    required property int index
    required property string kind
    required property string rowKey
    required property string tileKey
    required property double peerId
    required property string name
    required property string letterName
    required property string avatarUrl
    required property var avatar
    required property string timeText
    required property string preview
    required property int unread
    required property bool muted
    required property color accent
    required property bool hasAccent
    required property int pinIndex
    signal tapped(int index)
    signal actionsRequested(int index)
    // A pinned row dragged by `steps` rows (negative: up).
    signal pinDragged(int pinIndex, int steps)

    objectName: row.rowKey !== "" ? row.rowKey : "hubDialogRow" + row.index
    width: ListView.view ? ListView.view.width : 0
    height: row.kind === "section" ? 30 : 74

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
                objectName: "hubPinnedSection"
                x: 18
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: row.name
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

                readonly property color accentColor: row.hasAccent ? row.accent : AppColors.primary
                // Both lines end before a pinned row's drag handle, the name
                // also before the time label.
                readonly property real linesEnd: row.pinIndex >= 0 ? dragHandle.x - 8 : card.width - 44
                readonly property real nameEnd: Math.min(card.linesEnd, timeLabel.x - 6)

                UserAvatarView {
                    id: avatar
                    objectName: "hub-dialog-avatar-" + row.peerId
                    x: 9
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    member: row.avatar
                    photoUrl: /^https?:\/\//.test(row.avatarUrl) ? row.avatarUrl : ""
                    letterColor: card.accentColor
                    fallbackColor: Qt.alpha(card.accentColor, 0.14)
                }
                Column {
                    id: lines
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    width: Math.max(0, card.linesEnd - lines.x)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Row {
                        width: parent.width
                        spacing: 4
                        AppIcon {
                            visible: row.kind === "pinned"
                            name: "push_pin"
                            size: 14
                            color: AppColors.surfaceForegroundVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppIcon {
                            visible: row.muted
                            name: "notifications_off"
                            size: 14
                            color: AppColors.surfaceForegroundVariant
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            id: nameText
                            objectName: "hubDialogName"
                            width: Math.max(0, card.nameEnd - lines.x - nameText.x)
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                    }
                    Row {
                        width: parent.width
                        Text {
                            objectName: "hubDialogPreview"
                            width: parent.width - badge.width - 6
                            text: row.preview
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                        Rectangle {
                            id: badge
                            objectName: "hubDialogUnread"
                            visible: row.unread > 0
                            width: row.unread > 0 ? Math.max(20, unreadText.implicitWidth + 10) : 0
                            height: 20
                            radius: 10
                            color: "#E53935"
                            Text {
                                id: unreadText
                                anchors.centerIn: parent
                                text: row.unread > 99 ? "99+" : String(row.unread)
                                color: "#FFFFFF"
                                font.pixelSize: 11
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
                HubIconButton {
                    id: actionsButton
                    objectName: "hubDialogActions"
                    z: 1
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    size: 34
                    glyph: "more_vert"
                    tip: qsTr("Действия")
                    onClicked: row.actionsRequested(row.index)
                }
                Text {
                    id: timeLabel
                    objectName: "hubDialogTime"
                    anchors.right: actionsButton.left
                    anchors.rightMargin: 4
                    y: 14
                    text: row.timeText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: row.tapped(row.index)
                    // A press whose release is still queued was a click.
                    onPressAndHold: PointerHold.released() ? row.tapped(row.index) : row.actionsRequested(row.index)
                }
                // Pinned rows are reordered by dragging their handle.
                AppIcon {
                    id: dragHandle
                    objectName: "hubPinDragHandle"
                    visible: row.pinIndex >= 0
                    anchors.right: timeLabel.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_indicator"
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
            }
        }
    }
}
