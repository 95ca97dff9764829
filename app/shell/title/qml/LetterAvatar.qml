import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// A user's picture, or the first letter of the name on a blue gradient.
Rectangle {
    id: avatar
    property string name
    property string pictureUrl
    property real size: 34
    property real cornerRadius: 12
    readonly property bool hasPicture: avatar.pictureUrl.trim() !== ""

    width: avatar.size
    height: avatar.size
    radius: avatar.cornerRadius
    clip: true
    color: "transparent"
    // Deep blue at the top left to light blue at the bottom right.
    DiagonalGradientPainter {
        objectName: "letter-avatar-fill"
        anchors.fill: parent
        radius: avatar.cornerRadius
        from: "#1F4E9C"
        to: "#63B3FF"
    }
    Text {
        anchors.centerIn: parent
        visible: !avatar.hasPicture
        text: AnimeStatsRules.avatarLetter(avatar.name)
        color: "white"
        font.pixelSize: avatar.size * 0.44
        font.weight: Font.Black
    }
    // Its own clip cuts square: the picture is cut to the rounded corners.
    RoundedClip {
        anchors.fill: parent
        radius: avatar.cornerRadius
        visible: avatar.hasPicture
        AppImage {
            objectName: "letter-avatar-picture"
            anchors.fill: parent
            source: avatar.hasPicture ? avatar.pictureUrl : ""
            filterQuality: 2
            decodeWidth: AppSettings.trafficSaverEnabled ? 96 : 220
        }
    }
}
