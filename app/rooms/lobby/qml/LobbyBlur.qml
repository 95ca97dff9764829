import QtQuick
import QtQuick.Window

// A still Gaussian blur of `source` at this item's size, in two passes
// (across, then down) of shaders built with the app: the graphical effects'
// own Gaussian blur builds its shaders on the interface thread when it is
// made, the longest step of making the rooms tab.
Item {
    id: blur
    property Item source: null
    // In this item's pixels.
    property real deviation: 4
    property int radius: 8

    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    ShaderEffect {
        id: across
        width: blur.width
        height: blur.height
        visible: false
        blending: false
        layer.enabled: true
        layer.smooth: true
        property Item source: blur.source
        property vector2d dirstep: Qt.vector2d(1 / Math.max(1, blur.width * blur.pixelRatio), 0)
        property real deviation: blur.deviation
        property real radius: blur.radius
        fragmentShader: "qrc:/Quorvinel/Rooms/Lobby/shaders/gaussian_pass.frag.qsb"
    }
    ShaderEffect {
        width: blur.width
        height: blur.height
        property Item source: across
        property vector2d dirstep: Qt.vector2d(0, 1 / Math.max(1, blur.height * blur.pixelRatio))
        property real deviation: blur.deviation
        property real radius: blur.radius
        fragmentShader: "qrc:/Quorvinel/Rooms/Lobby/shaders/gaussian_pass.frag.qsb"
    }
}
