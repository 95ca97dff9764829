pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Widgets

// One member's picture on the dark header: the decorated avatar when the
// member has a frame or decoration picture, else a plain round one with the
// initial. `member` is a row of the screen's member pictures.
Item {
    id: picture
    property var member: ({})
    property real side: 36
    property real decoratedRadius: 14.2
    property real plainRadius: 16
    property color backdrop: "#1B2333"
    property color initialBackdrop: Qt.rgba(1, 1, 1, 26 / 255)
    property bool ring: true
    property real initialSize: 13
    property bool animate: true

    readonly property bool decorated: picture.member.decorated === true
    width: picture.side
    height: picture.side

    // A Repeater, not a Loader: Qt 6.4's Loader refuses this file's bound
    // components.
    Repeater {
        model: picture.decorated ? 1 : 0
        delegate: UserAvatarView {
            anchors.centerIn: picture
            objectName: "watch-room-member-decorated"
            name: picture.member.name || ""
            photoUrl: picture.member.avatar || ""
            decorationAvatarPath: picture.member.decorationPath || ""
            framePath: picture.member.framePath || ""
            radius: picture.decoratedRadius
            frameExtra: 7
            backgroundColor: picture.backdrop
            fallbackColor: picture.initialBackdrop
            letterColor: "white"
            animate: picture.animate
            width: picture.side
            height: picture.side
        }
    }
    Rectangle {
        visible: !picture.decorated
        anchors.centerIn: parent
        width: picture.side
        height: picture.side
        radius: width / 2
        color: picture.ring ? picture.backdrop : "transparent"
        Rectangle {
            anchors.centerIn: parent
            width: 2 * picture.plainRadius
            height: width
            radius: width / 2
            color: picture.initialBackdrop
            Text {
                objectName: "watch-room-member-initial"
                anchors.centerIn: parent
                visible: !photo.visible
                text: picture.member.initial || "?"
                textFormat: Text.PlainText
                color: "white"
                font.weight: Font.Black
                font.pixelSize: picture.initialSize
            }
        }
        RoundAppImage {
            id: photo
            objectName: "watch-room-member-plain"
            anchors.centerIn: parent
            visible: (picture.member.avatar || "") !== ""
            radius: picture.plainRadius
            source: picture.member.avatar || ""
            backgroundColor: picture.initialBackdrop
            animate: picture.animate
        }
    }
}
