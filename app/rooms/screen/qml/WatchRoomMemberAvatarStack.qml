pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The members' pictures overlapping 20 apart, later ones on top, and a
// "+N" circle for those left out (or "+" when nobody is shown).
Item {
    id: stack
    objectName: "watch-room-member-avatar-stack"
    property var members: []
    property int extraCount: 0
    property bool animate: true

    readonly property int shown: stack.members ? stack.members.length : 0
    readonly property bool hasExtra: WatchRoomWidgetRules.avatarStackHasExtra(stack.shown, stack.extraCount)

    implicitWidth: WatchRoomWidgetRules.avatarStackWidth(stack.shown, stack.extraCount)
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight

    Repeater {
        model: stack.members
        delegate: WatchRoomMemberPicture {
            required property var modelData
            required property int index
            objectName: "watch-room-stack-member-" + index
            x: 20 * index
            z: index
            member: modelData
            animate: stack.animate
        }
    }
    Item {
        visible: stack.hasExtra
        x: 20 * stack.shown
        z: stack.shown
        width: 36
        height: 36
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 18
            offsetY: 4
            blurRadius: 10
            shadowOpacity: 0.22
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: "#232C3D"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
            Text {
                objectName: "watch-room-stack-extra"
                anchors.centerIn: parent
                text: WatchRoomWidgetRules.avatarStackExtraLabel(stack.extraCount)
                color: "white"
                font.weight: Font.Black
                font.pixelSize: 13
            }
        }
    }
}
