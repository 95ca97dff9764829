import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Rooms

// A friend's round picture, or the first letter of the shown name while
// there is none (or it fails); animated pictures stand still while the
// rooms' animations are off.
RoundAppImage {
    id: avatar
    objectName: "friend-avatar"
    property string initial: "?"
    property bool animated: true
    property real radiusSize: 20
    // The sheet's colours by default; the dark room views pass their own.
    property color letterColor: WatchRoomCreateColors.text
    property color baseColor: WatchRoomCreateColors.tint(0.1)

    radius: avatar.radiusSize
    animate: avatar.animated
    backgroundColor: avatar.baseColor
    Text {
        objectName: "friend-avatar-initial"
        anchors.centerIn: parent
        visible: !avatar.pictureReady
        text: avatar.initial
        textFormat: Text.PlainText
        color: avatar.letterColor
        font.pixelSize: avatar.radiusSize * 0.8
        font.weight: Font.Black
    }
}
