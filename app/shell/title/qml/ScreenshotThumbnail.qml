import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One screenshot of a phone strip; a picture that fails stays tappable.
Rectangle {
    id: tile
    property string imageUrl
    property color accentColor: "#4A90FF"
    signal tapped()

    radius: 9
    color: Qt.alpha(tile.accentColor, 0.1)
    // The picture rounded with the tile: a plain clip cuts only its box.
    RoundedClip {
        objectName: "title-image-tile-clip"
        anchors.fill: parent
        radius: tile.radius
        AppImage {
            id: picture
            objectName: "title-image-tile-picture"
            anchors.fill: parent
            source: tile.imageUrl
            filterQuality: 1
            decodeWidth: 240
        }
    }
    AppIcon {
        objectName: "title-image-tile-broken"
        anchors.centerIn: parent
        visible: picture.failed
        name: "broken_image"
        size: 18
        color: AppColors.surfaceForegroundVariant
    }
    // The tap's ripple: the pressed tile lightens.
    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: Qt.alpha(tile.accentColor, press.pressed ? 0.18 : 0)
        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }
    TapHandler {
        id: press
        onTapped: tile.tapped()
    }
}
