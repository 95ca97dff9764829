import QtQuick
import Quorvinel.Core.Widgets

// The sender's picture beside a chat message: a ring in the role colour
// around the avatar (its decoration avatar and frame when the member has
// them), or the initial when there is no picture.
Rectangle {
    id: avatar
    property string source
    property string name
    property string framePath
    property string decorationPath
    property bool fromLeader: false
    property bool fromModerator: false
    property bool animated: true

    width: 34
    height: 34
    radius: width / 2
    color: Qt.rgba(16 / 255, 23 / 255, 34 / 255, 1)
    border.width: fromLeader || fromModerator ? 1.4 : 1
    border.color: fromLeader ? Qt.rgba(1, 0.82, 0.4, 0.95)
                             : fromModerator ? Qt.rgba(0.25, 0.77, 1, 0.9) : Qt.rgba(1, 1, 1, 0.16)

    UserAvatarView {
        anchors.centerIn: parent
        name: avatar.name
        photoUrl: avatar.source
        decorationAvatarPath: avatar.decorationPath
        framePath: avatar.framePath
        radius: (avatar.width - 4) / 2
        animate: avatar.animated
        backgroundColor: Qt.rgba(1, 1, 1, 0.1)
        fallbackColor: Qt.rgba(1, 1, 1, 0.1)
        letterColor: "white"
    }
}
