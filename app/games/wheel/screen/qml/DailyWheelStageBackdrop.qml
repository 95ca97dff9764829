import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Quorvinel.Core.MediaView
import Quorvinel.Games.Wheel

// The stage's full-bleed hall: the picture cover-fitted and zoomed by
// 1.08 + 0.07 u, moved with the pointer parallax except in low-resource
// mode, under a dark scrim and (not in low-resource mode) a vignette. A dark
// blue gradient stands in while the picture is missing.
Item {
    id: backdrop
    property bool wideLayout: true
    property bool lowResource: false
    property point parallax: Qt.point(0, 0)
    property real largeStage: 0
    required property DailyWheelSceneState scene
    // The picture item, for the dock's pre-blurred copy.
    readonly property Item picture: pictureBox

    readonly property real zoom: 1.08 + 0.07 * backdrop.largeStage
    readonly property real baseShift: 24 * backdrop.largeStage
    readonly property size art: backdrop.wideLayout ? Qt.size(1672, 941) : Qt.size(941, 1672)
    readonly property string asset: backdrop.wideLayout ? "assets/daily_carousel/arcane_hall_desktop.webp"
                                                        : "assets/daily_carousel/arcane_hall_mobile.webp"
    readonly property int decodeWidth: backdrop.scene.coverDecodeWidth(backdrop.lowResource ? 640 : 0,
                                                                        backdrop.art.width, backdrop.art.height,
                                                                        backdrop.width, backdrop.height,
                                                                        Screen.devicePixelRatio, backdrop.zoom)
    readonly property real coverScale: Math.max(backdrop.width / backdrop.art.width, backdrop.height / backdrop.art.height)

    clip: true

    Rectangle {
        objectName: "daily-wheel-backdrop-fallback"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#0A1533" }
            GradientStop { position: 1; color: "#03060F" }
        }
    }

    Item {
        id: pictureBox
        anchors.fill: parent
        AppAssetImage {
            id: hall
            objectName: "daily-wheel-backdrop-picture"
            width: backdrop.art.width * backdrop.coverScale
            height: backdrop.art.height * backdrop.coverScale
            x: (backdrop.width - width) / 2 + (backdrop.lowResource ? 0 : -11 * backdrop.parallax.x)
            y: (backdrop.height - height) / 2 + backdrop.baseShift + (backdrop.lowResource ? 0 : -7 * backdrop.parallax.y)
            scale: backdrop.zoom
            source: backdrop.asset
            fillMode: Image.PreserveAspectCrop
            sourceWidth: backdrop.decodeWidth
            smooth: !backdrop.lowResource
        }
    }

    // Darkest at the foot, where the dock stands.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#33040817" }
            GradientStop { position: 0.55; color: "#1A040817" }
            GradientStop { position: 1; color: "#D9040817" }
        }
    }
    Shape {
        objectName: "daily-wheel-backdrop-vignette"
        visible: !backdrop.lowResource
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: backdrop.width / 2
                centerY: backdrop.height / 2
                focalX: backdrop.width / 2
                focalY: backdrop.height / 2
                centerRadius: Math.max(backdrop.width, backdrop.height) * 0.72
                focalRadius: 0
                GradientStop { position: 0.45; color: "#00020410" }
                GradientStop { position: 1; color: "#B3020410" }
            }
            startX: 0
            startY: 0
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }
}
