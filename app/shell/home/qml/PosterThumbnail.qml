import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A poster at the given size, decoded at that size; a film icon on a light
// tint while it loads, when it fails and without an address.
Rectangle {
    id: thumbnail
    objectName: "poster-thumbnail"
    property string source: ""
    property real cornerRadius: 10
    radius: thumbnail.cornerRadius
    clip: true
    color: Qt.alpha(AppColors.surfaceForeground, 0.06)

    RoundedClip {
        anchors.fill: parent
        radius: parent.radius
        AppImage {
            id: image
            anchors.fill: parent
            visible: thumbnail.source.trim().length > 0
            source: thumbnail.source.trim()
            decodeWidth: Math.round(thumbnail.width * Screen.devicePixelRatio)
            decodeHeight: Math.round(thumbnail.height * Screen.devicePixelRatio)
        }
    }
    AppIcon {
        anchors.centerIn: parent
        visible: !image.visible || !image.ready
        name: "movie"
        size: Math.min(thumbnail.width, thumbnail.height) * 0.4
        color: AppColors.surfaceForegroundVariant
    }
}
