import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A network picture (an AppImage) in a rounded rectangle over a fill. The
// shader samples the still picture's own texture, with the picture's crop,
// and draws the fill where the picture is not there yet, so no offscreen
// pass is drawn for it (RoundedClip's way); an animated picture still goes
// through one. The software renderer runs no shaders: there the picture and
// its fill stay rectangular. The picture's loading and error contents draw
// above, unclipped.
Item {
    id: rounded
    property string source
    property real radius: 0
    // The bottom corners stay square (a panel below carries them).
    property bool topCornersOnly: false
    property color fillColor: "transparent"
    property alias fillMode: picture.fillMode
    property alias alignmentX: picture.alignmentX
    property alias alignmentY: picture.alignmentY
    property alias filterQuality: picture.filterQuality
    property alias maxWidth: picture.maxWidth
    property alias maxHeight: picture.maxHeight
    property alias decodeWidth: picture.decodeWidth
    property alias decodeHeight: picture.decodeHeight
    property alias animate: picture.animate
    property alias keepFrameWhenPaused: picture.keepFrameWhenPaused
    property alias loading: picture.loading
    property alias error: picture.error
    // The picture is not drawn (a caller's placeholder takes its place);
    // the fill still is.
    property bool pictureShown: true
    // The picture view's object name, for callers that look it up.
    property string pictureName: "roundedImagePicture"

    readonly property alias ready: picture.ready
    readonly property alias failed: picture.failed
    readonly property alias resolvedSource: picture.resolvedSource
    readonly property bool masked: rounded.radius > 0 && rounded.GraphicsInfo.api !== GraphicsInfo.Software
    // Animated pictures have no texture of their own to sample: their view
    // is drawn into one first.
    readonly property bool throughLayer: rounded.masked && picture.animated && rounded.pictureShown

    Rectangle {
        objectName: "roundedImageFill"
        anchors.fill: parent
        visible: !rounded.masked && rounded.fillColor.a > 0
        color: rounded.fillColor
    }

    // With an opaque fill the picture over it is opaque: all but the corner
    // squares is drawn in the opaque pass, without blending, and hides what
    // lies below; the corners are drawn blended beside it.
    readonly property bool opaqueBody: rounded.fillColor.a >= 1

    ShaderEffect {
        id: mask
        objectName: "roundedImageMask"
        anchors.fill: parent
        visible: rounded.masked
        blending: !rounded.opaqueBody
        mesh: rounded.opaqueBody ? bodyMesh : wholeMesh
        readonly property Image still: picture.shownSlot
        readonly property bool stillShown: rounded.pictureShown && !picture.animated
                                           && mask.still.status === Image.Ready
        property variant source: rounded.throughLayer ? layer : mask.still
        property size size: Qt.size(rounded.width, rounded.height)
        property real radius: rounded.radius
        property real topOnly: rounded.topCornersOnly ? 1 : 0
        property real shown: mask.stillShown || rounded.throughLayer ? 1 : 0
        property real part: rounded.opaqueBody ? 1 : 0
        // The part of the texture drawn over the item, as the picture view
        // itself crops, fits or stretches it (x, y, width, height).
        property rect crop: rounded.throughLayer ? Qt.rect(0, 0, 1, 1) : rounded.cropOf(mask.still)
        property color fill: rounded.fillColor
        vertexShader: "qrc:/Quorvinel/Core/Images/shaders/rounded_image_body.vert.qsb"
        fragmentShader: "qrc:/Quorvinel/Core/Images/shaders/rounded_image.frag.qsb"
        GridMesh {
            id: bodyMesh
            resolution: "5x1"
        }
        GridMesh {
            id: wholeMesh
            resolution: "1x1"
        }
    }
    ShaderEffect {
        objectName: "roundedImageCorners"
        anchors.fill: parent
        visible: rounded.masked && rounded.opaqueBody
        mesh: GridMesh { resolution: "9x1" }
        property variant source: mask.source
        property size size: mask.size
        property real radius: mask.radius
        property real topOnly: mask.topOnly
        property real shown: mask.shown
        property real part: 2
        property rect crop: mask.crop
        property color fill: mask.fill
        vertexShader: "qrc:/Quorvinel/Core/Images/shaders/rounded_image_corners.vert.qsb"
        fragmentShader: "qrc:/Quorvinel/Core/Images/shaders/rounded_image.frag.qsb"
    }

    AppImage {
        id: picture
        objectName: rounded.pictureName
        anchors.fill: parent
        visible: rounded.pictureShown
        source: rounded.source
        drawsStill: !rounded.masked
    }
    ShaderEffectSource {
        id: layer
        anchors.fill: parent
        visible: false
        sourceItem: rounded.throughLayer ? picture : null
        hideSource: rounded.throughLayer
    }

    // The texture rectangle the picture view draws over the item: its
    // integer crop of the decoded pixels, or its fitted box.
    function cropOf(image: Image): rect {
        const w = image.implicitWidth;
        const h = image.implicitHeight;
        if (w <= 0 || h <= 0 || rounded.width <= 0 || rounded.height <= 0)
            return Qt.rect(0, 0, 1, 1);
        if (image.fillMode === Image.PreserveAspectCrop) {
            const wscale = rounded.width / w;
            const hscale = rounded.height / h;
            if (wscale > hscale) {
                const src = Math.floor(hscale / wscale * h);
                const y = image.verticalAlignment === Image.AlignVCenter ? Math.ceil((h - src) / 2)
                        : (image.verticalAlignment === Image.AlignBottom ? Math.ceil(h - src) : 0);
                return Qt.rect(0, y / h, 1, src / h);
            }
            const src = Math.floor(wscale / hscale * w);
            const x = image.horizontalAlignment === Image.AlignHCenter ? Math.ceil((w - src) / 2)
                    : (image.horizontalAlignment === Image.AlignRight ? Math.ceil(w - src) : 0);
            return Qt.rect(x / w, 0, src / w, 1);
        }
        if (image.fillMode === Image.PreserveAspectFit && image.paintedWidth > 0 && image.paintedHeight > 0) {
            const pw = image.paintedWidth;
            const ph = image.paintedHeight;
            const x = image.horizontalAlignment === Image.AlignHCenter ? Math.ceil((rounded.width - pw) / 2)
                    : (image.horizontalAlignment === Image.AlignRight ? Math.ceil(rounded.width - pw) : 0);
            const y = image.verticalAlignment === Image.AlignVCenter ? Math.ceil((rounded.height - ph) / 2)
                    : (image.verticalAlignment === Image.AlignBottom ? Math.ceil(rounded.height - ph) : 0);
            return Qt.rect(-x / pw, -y / ph, rounded.width / pw, rounded.height / ph);
        }
        return Qt.rect(0, 0, 1, 1);
    }
}
