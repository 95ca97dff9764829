import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A round picture of diameter 2 × radius over a background with a fallback
// child, optionally inside a border ring; the picture is clipped to a circle
// with a soft edge.
Item {
    id: round
    property real radius: 20
    property string source
    property Component fallback: null
    property color backgroundColor: AppColors.surface
    // Transparent: no border.
    property color borderColor: "transparent"
    property real borderWidth: 0
    property bool animate: true
    property bool keepFrameWhenPaused: true

    readonly property real diameter: 2 * round.radius
    readonly property bool hasBorder: round.borderColor.a > 0 && round.borderWidth > 0
    readonly property bool hasSource: round.source.trim() !== ""
    // The picture is drawn: a caller's own placeholder can step aside.
    readonly property bool pictureReady: round.hasSource && picture.ready
    // The software renderer runs no shaders: there the contents stay square.
    readonly property bool masked: round.GraphicsInfo.api !== GraphicsInfo.Software
    width: round.diameter
    height: round.diameter
    implicitWidth: round.diameter
    implicitHeight: round.diameter

    Component {
        id: blank
        Item {}
    }

    Rectangle {
        objectName: "roundAppImageBorder"
        anchors.fill: parent
        visible: round.hasBorder
        radius: width / 2
        color: round.borderColor
        antialiasing: true
    }

    // The square contents; drawn only through the circular mask below.
    Item {
        id: clipped
        objectName: "roundAppImageClip"
        anchors.fill: parent
        anchors.margins: round.hasBorder ? round.borderWidth : 0

        // The base shows until the picture is there, and whenever it fails.
        Rectangle {
            objectName: "roundAppImageBase"
            anchors.fill: parent
            visible: !round.hasSource || !picture.ready
            color: round.backgroundColor
            Loader {
                anchors.centerIn: parent
                sourceComponent: round.fallback
            }
        }
        AppImage {
            id: picture
            objectName: "roundAppImagePicture"
            anchors.fill: parent
            visible: round.hasSource
            source: round.hasSource ? round.source : ""
            fillMode: Image.PreserveAspectCrop
            animate: round.animate
            visibilityMargin: 24
            keepFrameWhenPaused: round.keepFrameWhenPaused || !round.animate
            loading: blank
            error: blank
        }
    }
    ShaderEffectSource {
        id: clippedTexture
        sourceItem: clipped
        hideSource: round.masked
        visible: false
    }
    ShaderEffect {
        objectName: "roundAppImageMask"
        visible: round.masked
        x: clipped.x
        y: clipped.y
        width: clipped.width
        height: clipped.height
        property variant source: clippedTexture
        // One pixel of soft edge.
        property real feather: clipped.width > 0 ? 1.0 / clipped.width : 0
        fragmentShader: "qrc:/Quorvinel/Core/Images/shaders/circle_mask.frag.qsb"
    }
}
