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
    clip: true
    AppImage {
        id: picture
        anchors.fill: parent
        source: tile.imageUrl
        decodeWidth: 240
    }
    AppIcon {
        anchors.centerIn: parent
        visible: picture.failed
        name: "broken_image"
        size: 18
        color: AppColors.surfaceForegroundVariant
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
