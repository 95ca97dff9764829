import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The title's poster at 2:3 and, where the layout asks for it, the list
// status card under it.
Column {
    id: view
    objectName: "anime-poster-view"
    property string posterUrl
    property color accentColor: "#4A90FF"
    property string listStatusLabel
    property int listStatus: 0
    property bool listStatusBusy: false
    property bool showListCard: true
    property real cornerRadius: 16
    property real gap: 12
    property real textScale: 1
    signal listStatusRequested()

    spacing: view.gap

    RoundedClip {
        id: frame
        objectName: "anime-poster-frame"
        width: view.width
        height: view.width * 3 / 2
        radius: view.cornerRadius

        Rectangle {
            anchors.fill: parent
            color: AppColors.card
        }
        AppIcon {
            anchors.centerIn: parent
            visible: view.posterUrl === ""
            name: "image_not_supported"
            size: 48
            color: AppColors.surfaceForegroundVariant
        }
        AppImage {
            objectName: "animeInfoPoster"
            anchors.fill: parent
            visible: view.posterUrl !== ""
            source: view.posterUrl
            fillMode: Image.PreserveAspectCrop
            filterQuality: 0
            error: Component {
                Item {
                    AppIcon {
                        anchors.centerIn: parent
                        name: "image_not_supported"
                        size: 80
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }
        }
    }
    ListStatusCard {
        visible: view.showListCard
        width: view.width
        statusLabel: view.listStatusLabel
        statusCode: view.listStatus
        busy: view.listStatusBusy
        accentColor: view.accentColor
        textScale: view.textScale
        onClicked: view.listStatusRequested()
    }
}
