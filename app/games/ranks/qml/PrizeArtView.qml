import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Games.Ranks

// A prize's round picture: its potion or scroll, its decoration art, its
// own still picture, else the fallback icon, in a circle of the rarity
// colour.
Rectangle {
    id: art
    property var prize
    property color tint: "white"
    property bool dark: true
    property real size: 48
    property real iconSize: 23
    readonly property var content: ProfileGamePanelViews.art(art.prize, art.dark)
    readonly property real inset: ProfileGamePanelViews.artInset(art.size)
    readonly property string kind: art.content.kind

    objectName: "profile-game-prize-art-" + (art.prize?.id ?? 0)
    width: art.size
    height: art.size
    radius: width / 2
    color: Qt.alpha(art.tint, art.dark ? 0.12 : 0.07)
    border.width: 1
    border.color: Qt.alpha(art.tint, art.dark ? 0.32 : 0.24)

    SoftShadow {
        z: -1
        anchors.fill: parent
        color: art.tint
        shadowOpacity: art.dark ? 0.14 : 0.06
        cornerRadius: art.radius
        blurRadius: 12
    }

    Item {
        id: inner
        objectName: "prizeArtContent"
        anchors.fill: parent
        anchors.margins: art.inset
        clip: true

        AppAssetImage {
            id: assetPicture
            anchors.fill: parent
            visible: art.kind === "assetIcon" || art.kind === "stillAsset"
            source: visible ? art.content.source : ""
            sourceWidth: 112
            smooth: true
        }
        AppMediaView {
            id: media
            anchors.fill: parent
            visible: art.kind === "decorArt" || art.kind === "stillRemote"
            source: visible ? art.content.source : ""
            fillMode: Image.PreserveAspectFit
            decodeWidth: 112
            decodeHeight: 112
            autoplay: art.kind === "decorArt"
            stillPosterForClips: art.kind === "stillRemote"
        }
        // Also in place of a picture that fails to load.
        AppIcon {
            objectName: "prizeArtFallback"
            anchors.centerIn: parent
            visible: art.kind === "fallbackIcon" || (assetPicture.visible && assetPicture.failed)
                     || (media.visible && media.failed)
            name: art.content.fallbackIcon
            size: art.iconSize
            color: art.tint
        }
    }
}
