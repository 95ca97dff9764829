import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui

// A still, blurred copy of a backdrop: what the frosted panels over it show
// behind them (each through a FrostGround). The copy is taken once, at a
// quarter of the backdrop's size, and again only on retake() (the picture is
// drawn) or when the size or the theme changes; a panel that moves (a
// scrolled list) only picks another part of it, so nothing is drawn at rest.
// The blur runs in two passes (across, then down) of shaders built with the
// app: the graphical effects' own Gaussian blur builds its shaders on the
// interface thread when it is made.
Item {
    id: blur
    // The backdrop to copy (drawn under the panels, never their ancestor).
    property Item source: null
    // The item the copy stands for in the panels' walk: an ancestor of every
    // panel that covers the same rectangle as `source`.
    property Item origin: blur.copyOf ? blur.copyOf.origin : blur.source
    // Another StillBlur of the same backdrop whose copy this one blurs
    // again (another deviation), taking no copy of its own (nor a source).
    property StillBlur copyOf: null
    // The Gaussian's deviation in the backdrop's pixels.
    property real deviation: 16

    // The blurred copy, a texture provider of `origin`'s rectangle.
    readonly property ShaderEffectSource texture: blurred
    readonly property ShaderEffectSource still: blur.copyOf ? blur.copyOf.still : stillCopy
    readonly property real scaleDown: 4
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property real copyDeviation: blur.deviation / blur.scaleDown
    // Three deviations each side; the pass's loop takes at most 16.
    readonly property int taps: Math.max(1, Math.min(16, Math.ceil(3 * blur.copyDeviation)))

    function retake() {
        if (blur.copyOf) blur.copyOf.retake();
        else retakeLater.restart();
    }

    ShaderEffectSource {
        id: stillCopy
        objectName: "stillBlurCopy"
        visible: false
        sourceItem: blur.copyOf ? null : blur.source
        live: false
    }
    ShaderEffect {
        id: across
        width: Math.max(1, Math.ceil((blur.origin ? blur.origin.width : 0) / blur.scaleDown))
        height: Math.max(1, Math.ceil((blur.origin ? blur.origin.height : 0) / blur.scaleDown))
        visible: false
        blending: false
        layer.enabled: true
        layer.smooth: true
        property Item source: blur.still
        property vector2d dirstep: Qt.vector2d(1 / Math.max(1, across.width * blur.pixelRatio), 0)
        property real deviation: blur.copyDeviation
        property real radius: blur.taps
        fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/gaussian_pass.frag.qsb"
    }
    ShaderEffect {
        id: down
        width: across.width
        height: across.height
        visible: false
        property Item source: across
        property vector2d dirstep: Qt.vector2d(0, 1 / Math.max(1, down.height * blur.pixelRatio))
        property real deviation: blur.copyDeviation
        property real radius: blur.taps
        fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/gaussian_pass.frag.qsb"
    }
    ShaderEffectSource {
        id: blurred
        objectName: "stillBlurTexture"
        visible: false
        sourceItem: down
        hideSource: true
    }

    // Once after a burst of changes, on the frame after the backdrop took them.
    Timer {
        id: retakeLater
        objectName: "stillBlurRetake"
        interval: 0
        onTriggered: stillCopy.scheduleUpdate()
    }
    Connections {
        target: blur.copyOf ? null : blur.origin
        function onWidthChanged() { blur.retake(); }
        function onHeightChanged() { blur.retake(); }
    }
    Connections {
        target: blur.copyOf ? null : AppColors
        function onDarkChanged() { blur.retake(); }
    }
}
