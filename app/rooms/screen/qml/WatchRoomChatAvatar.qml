import QtQuick

// The sender's picture beside a chat message: a ring in the role colour
// around the avatar, or the initial when there is no picture.
Rectangle {
    id: avatar
    property string source
    property string name
    property bool fromLeader: false
    property bool fromModerator: false
    property bool animated: true

    readonly property string initial: name.trim() === "" ? "?" : name.trim().charAt(0).toUpperCase()
    width: 34
    height: 34
    radius: 17
    color: Qt.rgba(16 / 255, 23 / 255, 34 / 255, 1)
    border.width: fromLeader || fromModerator ? 1.4 : 1
    border.color: fromLeader ? Qt.rgba(1, 0.82, 0.4, 0.95)
                             : fromModerator ? Qt.rgba(0.25, 0.77, 1, 0.9) : Qt.rgba(1, 1, 1, 0.16)

    Rectangle {
        anchors.centerIn: parent
        width: 30
        height: 30
        radius: 15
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
            font.pixelSize: 12
            font.weight: Font.Black
        }
    }
}
