import QtQuick
import Quorvinel.Core.Ui

// Clips its content to the notched bar's outline: the content is drawn into
// a texture and masked by the clipper's picture on the GPU. The software
// renderer draws no shader effects, so there the clip stays rectangular.
Item {
    id: clipBox
    default property alias content: holder.data
    property real cornerRadius: 30
    property real notchWidth: 0
    property real notchDepth: 0
    readonly property bool masked: clipBox.GraphicsInfo.api !== GraphicsInfo.Software
    readonly property alias clipper: clipper

    clip: true

    Item {
        id: holder
        objectName: "notchedBarClipContent"
        anchors.fill: parent
    }
    NotchedBarClipper {
        id: clipper
        objectName: "notchedBarClipper"
        anchors.fill: parent
        visible: clipBox.masked
        cornerRadius: clipBox.cornerRadius
        notchWidth: clipBox.notchWidth
        notchDepth: clipBox.notchDepth
    }
    ShaderEffectSource {
        id: texture
        anchors.fill: parent
        visible: false
        sourceItem: clipBox.masked ? holder : null
        hideSource: clipBox.masked
    }
    ShaderEffectSource {
        id: maskTexture
        anchors.fill: parent
        visible: false
        sourceItem: clipBox.masked ? clipper : null
        hideSource: true
    }
    ShaderEffect {
        objectName: "notchedBarClipMask"
        anchors.fill: parent
        visible: clipBox.masked
        property variant source: texture
        property variant mask: maskTexture
        fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/alpha_mask.frag.qsb"
    }
}
