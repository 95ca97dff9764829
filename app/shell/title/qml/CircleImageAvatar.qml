import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// A round character picture on an accent-tinted ground with an accent ring;
// the person icon when there is no picture.
RoundAppImage {
    id: avatar
    property string url
    property real diameter: 44
    property color accentColor: "#4A90FF"

    radius: avatar.diameter / 2
    width: avatar.diameter
    height: avatar.diameter
    source: avatar.url.trim()
    backgroundColor: Qt.alpha(avatar.accentColor, 0.14)
    borderColor: Qt.alpha(avatar.accentColor, 0.55)
    borderWidth: 1.5
    // Without a picture: the person icon.
    AppIcon {
        visible: avatar.url.trim() === ""
        anchors.centerIn: parent
        name: "person"
        size: avatar.diameter / 2
        color: avatar.accentColor
    }
}
