import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// A round character picture on an accent-tinted plate with an accent ring;
// the person icon stands on the plate while there is no picture, while it
// loads and after it fails.
RoundAppImage {
    id: avatar
    property string url
    property real diameter: 44
    property color accentColor: "#4A90FF"
    property real placeholderSize: avatar.diameter / 2

    radius: avatar.diameter / 2
    width: avatar.diameter
    height: avatar.diameter
    source: avatar.url.trim()
    backgroundColor: Qt.alpha(avatar.accentColor, 0.13)
    borderColor: Qt.alpha(avatar.accentColor, 0.27)
    borderWidth: 1.5
    AppIcon {
        objectName: "characterAvatarPlaceholder"
        visible: !avatar.pictureReady
        anchors.centerIn: parent
        name: "person"
        size: avatar.placeholderSize
        color: avatar.accentColor
    }
}
