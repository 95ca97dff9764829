import QtQuick

// A friend's round picture, or the first letter of the shown name; animated
// pictures stand still while the rooms' animations are off.
Rectangle {
    id: avatar
    property string source
    property string initial: "?"
    property bool animated: true
    property real radiusSize: 20

    width: radiusSize * 2
    height: radiusSize * 2
    radius: radiusSize
    color: Qt.rgba(1, 1, 1, 0.1)
    clip: true

    AnimatedImage {
        anchors.fill: parent
        visible: avatar.source !== "" && status === AnimatedImage.Ready
        source: avatar.source
        playing: avatar.animated
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    Text {
        anchors.centerIn: parent
        visible: avatar.source === ""
        text: avatar.initial
        color: "white"
        font.pixelSize: avatar.radiusSize * 0.8
        font.weight: Font.Black
    }
}
