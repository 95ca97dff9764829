import QtQuick
import Quorvinel.Rooms

// The sender's picture beside a chat message. A member with a frame or a
// decoration avatar shows them on a 40 px avatar; anybody else gets a ring
// in the role colour around the photo, or the initial without one.
Item {
    id: avatar
    property string source
    property string name
    property string framePath
    property string decorationPath
    property bool fromLeader: false
    property bool fromModerator: false
    property bool animated: true
    readonly property bool decorated: avatar.framePath.trim() !== "" || avatar.decorationPath.trim() !== ""
    readonly property color backdrop: Qt.rgba(16 / 255, 23 / 255, 34 / 255, 1)
    readonly property var member: ({
        "decorated": avatar.decorated,
        "name": avatar.name,
        "initial": avatar.name.trim() === "" ? "?" : avatar.name.trim().charAt(0).toUpperCase(),
        "avatar": avatar.source,
        "framePath": avatar.framePath.trim(),
        "decorationPath": avatar.decorationPath.trim()
    })

    width: avatar.decorated ? 40 : 34
    height: avatar.width

    WatchRoomMemberPicture {
        objectName: "watch-room-chat-avatar-decorated"
        visible: avatar.decorated
        anchors.centerIn: parent
        member: avatar.member
        side: 40
        decoratedRadius: 15.5
        backdrop: avatar.backdrop
        initialBackdrop: Qt.rgba(1, 1, 1, 0.1)
        animate: avatar.animated
    }

    Rectangle {
        objectName: "watch-room-chat-avatar-ring"
        visible: !avatar.decorated
        anchors.fill: parent
        radius: width / 2
        color: avatar.backdrop
        border.width: avatar.fromLeader || avatar.fromModerator ? 1.4 : 1
        border.color: avatar.fromLeader ? Qt.alpha("#FFD166", 0.95)
                                        : avatar.fromModerator ? Qt.alpha("#40C4FF", 0.9) : Qt.rgba(1, 1, 1, 0.16)

        WatchRoomMemberPicture {
            anchors.centerIn: parent
            member: avatar.member
            side: parent.width - 2.8
            plainRadius: 15
            ring: false
            initialSize: 12
            initialBackdrop: Qt.rgba(1, 1, 1, 0.1)
            animate: avatar.animated
        }
    }
}
