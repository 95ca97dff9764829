import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The strip above the room chat: the host's chip, in the tall layout the
// room's latest status, the other members' avatars with the rest count
// (a tap opens the members sheet) and the room button.
Item {
    id: strip
    objectName: "watch-room-members-strip"
    required property WatchRoomScreenState roomState
    property bool tall: false
    property real textScale: 1.0
    // The strip's values follow every room change: the rows and the status
    // are passed only so that the binding depends on them.
    readonly property var values: strip.valuesFor(strip.roomState.participantRows, strip.roomState.readyText,
                                                  strip.tall, strip.width)

    function valuesFor(rows, status, tall, width) {
        return strip.roomState.membersStripValues(tall, width > 0 ? width : 420)
    }
    readonly property real pad: values.padding || 10
    readonly property real groupWidth: values.group ? avatarsRow.implicitWidth : 0
    readonly property real freeWidth: Math.max(0, width - 2 * pad - groupWidth - roomButton.width - 16)

    implicitHeight: values.height || 52

    Row {
        id: leftSide
        x: strip.pad
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        // The chip keeps its share of the strip: the name gives way first.
        WatchRoomLeaderChip {
            id: hostChip
            readonly property real budget: strip.tall ? strip.freeWidth * strip.values.hostShare / 9 : strip.freeWidth
            anchors.verticalCenter: parent.verticalCenter
            leader: strip.values.host || ({})
            maxNameWidth: Math.max(0, hostChip.budget - hostChip.fixedWidth)
            marquee: strip.roomState.animationsEnabled
            animate: strip.roomState.animationsEnabled
        }

        Rectangle {
            objectName: "watch-room-status-pill"
            visible: strip.tall
            width: strip.freeWidth * strip.values.pillShare / 9
            height: 36
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.05)
            Row {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppIcon {
                    name: "bolt"
                    size: 16
                    color: WatchRoomDarkTheme.accent
                }
                Text {
                    objectName: "watch-room-status-pill-text"
                    width: Math.max(0, parent.parent.width - 36)
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    color: WatchRoomDarkTheme.mutedText
                    font.pixelSize: 12 * strip.textScale
                    text: strip.values.statusText || ""
                }
            }
        }
    }

    WatchRoomMemberAvatarStack {
        id: avatarsRow
        objectName: "watch-room-member-avatars"
        visible: strip.values.group === true
        anchors.right: roomButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        members: strip.values.avatars || []
        extraCount: strip.values.restCount || 0
        animate: strip.roomState.animationsEnabled
    }
    MouseArea {
        anchors.fill: avatarsRow
        enabled: avatarsRow.visible
        cursorShape: Qt.PointingHandCursor
        onClicked: strip.roomState.openParticipants()
    }

    RoundButton {
        id: roomButton
        objectName: "watch-room-room-button"
        anchors.right: parent.right
        anchors.rightMargin: strip.pad
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        flat: true
        // The room's panel is dark in both themes: its tints are light.
        icon.color: WatchRoomDarkTheme.text
        contentItem: AppIcon {
            name: strip.values.buttonIcon || "logout"
            size: 20
            color: WatchRoomDarkTheme.text
        }
        WatchRoomDarkToolTip {
            text: strip.values.buttonTooltip || ""
            visible: roomButton.hovered && text.length > 0
        }
        onClicked: strip.roomState.openRoomActions()
    }
}
