import QtQuick

// Clips its content to a rounded rectangle. The content is drawn into a
// texture and masked on the GPU; the software renderer draws no shader
// effects, so there the clip stays rectangular.
Item {
    id: clipBox
    default property alias content: holder.data
    property real radius: 0
    readonly property bool masked: clipBox.radius > 0 && clipBox.GraphicsInfo.api !== GraphicsInfo.Software

    clip: true

    Item {
        id: holder
        objectName: "roundedClipContent"
        anchors.fill: parent
    }
    ShaderEffectSource {
        id: texture
        anchors.fill: parent
        visible: false
        sourceItem: clipBox.masked ? holder : null
        hideSource: clipBox.masked
    }
    ShaderEffect {
        objectName: "roundedClipMask"
        anchors.fill: parent
        visible: clipBox.masked
        property variant source: texture
        property size size: Qt.size(clipBox.width, clipBox.height)
        property real radius: clipBox.radius
        fragmentShader: "qrc:/Quorvinel/Core/Images/shaders/rounded_mask.frag.qsb"
    }
}
