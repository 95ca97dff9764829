import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The poster in a 2:3 box inside a rounded panel; a film icon without a
// poster, a broken picture when it fails to load.
Rectangle {
    id: panel
    property string posterUrl: ""
    // The width on offer; on TV the panel is at most 445 wide.
    property real availableWidth: 300
    readonly property bool hasPoster: panel.posterUrl.trim() !== ""

    width: FormFactor.isTv ? Math.min(panel.availableWidth, 445) : panel.availableWidth
    implicitHeight: frame.height + 28
    radius: 32
    color: AppColors.surface
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.32)

    RoundedClip {
        id: frame
        objectName: "tvPosterClip"
        x: 14
        y: 14
        width: panel.width - 28
        height: frame.width * 3 / 2
        radius: 24
        Rectangle {
            anchors.fill: parent
            color: Qt.alpha(AppColors.surfaceNeutral, 0.3)
        }
        AppImage {
            objectName: "tvPosterImage"
            anchors.fill: parent
            visible: panel.hasPoster
            source: panel.posterUrl.trim()
            fillMode: Image.PreserveAspectCrop
            alignmentX: -1
            filterQuality: 0
            error: Component {
                Item {
                    AppIcon {
                        objectName: "tvPosterBroken"
                        anchors.centerIn: parent
                        name: "broken_image"
                        size: 60
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }
        }
        AppIcon {
            objectName: "tvPosterNone"
            visible: !panel.hasPoster
            anchors.centerIn: parent
            name: "movie"
            size: 60
            color: AppColors.surfaceForegroundVariant
        }
    }
}
