import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The category card's poster, or its placeholder without a poster URL (no
// request is made) and when the image fails.
Item {
    id: poster
    property var anime: null
    property bool compact: false

    readonly property string source: poster.anime && poster.anime.poster ? String(poster.anime.poster).trim() : ""
    readonly property bool showsImage: poster.source.length > 0

    objectName: "category-anime-poster-" + (poster.anime ? poster.anime.id : 0)
    implicitWidth: poster.compact ? 56 : 60
    implicitHeight: poster.compact ? 68 : 72

    SoftShadow {
        anchors.fill: parent
        shadowOpacity: 0.18
        blurRadius: 8
        cornerRadius: 10
        offsetY: 3
    }
    Item {
        anchors.fill: parent

        RoundedClip {
            anchors.fill: parent
            radius: 10
            AppImage {
                id: image
                objectName: "categoryAnimePosterImage"
                anchors.fill: parent
                visible: poster.showsImage
                source: poster.showsImage ? poster.source : ""
                filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                decodeWidth: AppSettings.trafficSaverEnabled ? 220 : 0
                error: placeholder
            }
        }
        Loader {
            anchors.fill: parent
            active: !poster.showsImage
            sourceComponent: placeholder
        }
        // Over the picture: a rectangle's own border lies beneath its children.
        Rectangle {
            objectName: "categoryAnimePosterRim"
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.52)
        }
    }
    // CategoryAnimePosterPlaceholder
    Component {
        id: placeholder
        Rectangle {
            objectName: "categoryAnimePosterPlaceholder"
            radius: 10
            color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.76)
            AppIcon {
                anchors.centerIn: parent
                name: "image"
                size: 23
                color: Qt.rgba(AppColors.surfaceForegroundVariant.r, AppColors.surfaceForegroundVariant.g,
                               AppColors.surfaceForegroundVariant.b, 0.72)
            }
        }
    }
}
