import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A recommended title's poster, or the film placeholder when there is no
// loadable address or the picture fails.
Item {
    id: poster
    property string source
    property real radius: 10
    property int decodeWidth: 108
    property int decodeHeight: 152

    Component {
        id: placeholder
        // Corner to corner in the theme's primary tones; square where the
        // picture's rounded clip holds it, rounded by the loader below.
        DiagonalGradientPainter {
            objectName: "recommendationPosterPlaceholder"
            from: Qt.lighter(AppColors.primary, 1.35)
            to: Qt.darker(AppColors.primary, 1.25)
            AppIcon {
                anchors.centerIn: parent
                name: "movie"
                size: 22
                color: Qt.alpha(AppColors.primaryForeground, 0.9)
            }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: placeholder
        active: poster.source === ""
        onLoaded: (item as DiagonalGradientPainter).radius = Qt.binding(() => poster.radius)
    }
    Rectangle {
        anchors.fill: parent
        visible: poster.source !== ""
        radius: poster.radius
        clip: true
        color: "transparent"
        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            AppImage {
                objectName: "recommendationPosterImage"
                anchors.fill: parent
                source: poster.source
                fillMode: Image.PreserveAspectCrop
                decodeWidth: poster.decodeWidth
                decodeHeight: poster.decodeHeight
                error: placeholder
            }
        }
    }
}
