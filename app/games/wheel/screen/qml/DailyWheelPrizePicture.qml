import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Games.Wheel

// The round picture of one prize: its decoration art, else the app's potion
// or scroll, else its kind's icon, in a circle of its rarity's colour.
Rectangle {
    id: picture
    property var prize: ({})
    property real size: 44
    property bool animate: false
    readonly property color tint: DailyWheelViews.rarityColor(picture.prize.rarity || "")
    readonly property bool light: !AppColors.dark
    readonly property string decorPath: DailyWheelViews.isDecorKind(picture.prize.type || "")
                                        ? DailyWheelViews.decorPreviewPath(picture.prize, picture.light) : ""
    readonly property string iconAsset: picture.decorPath.length > 0 ? "" : DailyWheelViews.prizeIconAsset(picture.prize)
    readonly property real ratio: picture.Screen.devicePixelRatio > 0 ? picture.Screen.devicePixelRatio : 1

    objectName: "daily-wheel-prize-picture"
    width: picture.size
    height: picture.size
    radius: picture.size / 2
    color: Qt.alpha(picture.tint, picture.light ? 0.16 : 0.20)
    border.width: 1
    border.color: Qt.alpha(picture.tint, picture.light ? 0.72 : 0.64)

    // The decoration and the icon picture alike stay inside the circle.
    RoundedClip {
        anchors.fill: parent
        radius: picture.radius
        DailyWheelDecorPicture {
            anchors.fill: parent
            visible: picture.decorPath.length > 0
            path: visible ? picture.decorPath : ""
            fit: picture.prize.type === "profile_frame" ? "contain" : "cover"
            wide: picture.prize.type === "profile_header" || picture.prize.type === "profile_background"
            header: picture.prize.type === "profile_header"
            animate: picture.animate
        }
        AppAssetImage {
            id: asset
            objectName: "daily-wheel-prize-icon-asset"
            anchors.fill: parent
            anchors.margins: DailyWheelViews.pictureInset(picture.size)
            visible: picture.iconAsset.length > 0 && !asset.failed
            source: picture.iconAsset
            fillMode: Image.PreserveAspectFit
            sourceWidth: DailyWheelViews.decodeSize(512, picture.ratio, picture.size)
            smooth: !(picture.FormFactor.isPhone || picture.FormFactor.isTablet)
        }
    }
    AppIcon {
        objectName: "daily-wheel-prize-kind-icon"
        anchors.centerIn: parent
        visible: picture.decorPath.length === 0 && (picture.iconAsset.length === 0 || asset.failed)
        name: DailyWheelViews.kindIcon(picture.prize)
        size: picture.size * 0.54
        color: picture.prize.type === "xp" ? AppColors.primary : picture.tint
    }
}
