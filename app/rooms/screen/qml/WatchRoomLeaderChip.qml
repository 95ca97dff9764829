import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Rooms

// The room leader's chip on the header: picture, name (sliding when asked
// and too long), a star.
Rectangle {
    id: chip
    objectName: "watch-room-leader-chip"
    // A row of the screen's leader values (name, initial, avatar, pictures).
    property var leader: ({})
    property bool marquee: false
    property bool animate: true
    property real maxNameWidth: 160
    // Everything but the name, so a holder can size the name to its room.
    readonly property real fixedWidth: 5 + avatar.width + 8 + 4 + 15 + 9

    implicitWidth: fixedWidth + nameBox.width
    implicitHeight: 42
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.1)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.15)

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        WatchRoomMemberPicture {
            id: avatar
            anchors.verticalCenter: parent.verticalCenter
            member: chip.leader
            side: chip.leader.decorated === true ? 36 : 34
            decoratedRadius: 14.5
            plainRadius: 17
            backdrop: Qt.rgba(16 / 255, 23 / 255, 34 / 255, 1)
            initialBackdrop: Qt.rgba(1, 1, 1, 0.1)
            ring: false
            animate: chip.animate
        }
        Item { width: 8; height: 1 }
        Item {
            id: nameBox
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(chip.maxNameWidth, measure.advanceWidth + 1)
            height: 20
            TextMetrics {
                id: measure
                font: plainName.font
                text: chip.leader.name || ""
            }
            MarqueeText {
                objectName: "watch-room-leader-marquee"
                visible: chip.marquee
                anchors.fill: parent
                text: chip.leader.name || ""
                translated: false
                color: "white"
                font.weight: Font.Black
                font.pixelSize: 13
            }
            Text {
                id: plainName
                objectName: "watch-room-leader-name"
                visible: !chip.marquee
                anchors.fill: parent
                text: chip.leader.name || ""
                textFormat: Text.PlainText
                color: "white"
                font.weight: Font.Black
                font.pixelSize: 13
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
        Item { width: 4; height: 1 }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            size: 15
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
}
