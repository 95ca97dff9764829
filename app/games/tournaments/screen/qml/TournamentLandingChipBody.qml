import QtQuick
import Qt5Compat.GraphicalEffects

// A pill of fixed height: the accent gradient with a violet border when
// selected, the palette's surface otherwise.
Rectangle {
    id: body
    property var palette: ({})
    property bool selected: false
    default property alias content: holder.data
    readonly property color contentColor: body.selected ? "white" : (body.palette.text ?? "white")
    readonly property color iconColor: body.selected ? "#BFDBFE" : (body.palette.mutedText ?? "#9AA3BF")

    implicitWidth: holder.childrenRect.width + 28
    implicitHeight: 38
    radius: height / 2
    color: body.palette.surface ?? Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: body.selected ? "#A78BFA" : (body.palette.border ?? Qt.rgba(1, 1, 1, 0.2))
    gradient: body.selected ? selectedFill : null
    Gradient {
        id: selectedFill
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#4F7BFF" }
        GradientStop { position: 1; color: "#8B5CF6" }
    }
    // The violet glow of the selected chip.
    RectangularGlow {
        objectName: "tournament-landing-chip-glow"
        visible: body.selected
        anchors.fill: parent
        z: -1
        glowRadius: 8
        spread: 0.1
        cornerRadius: body.radius + glowRadius
        color: Qt.rgba(0.55, 0.36, 0.96, 0.45)
    }
    Item {
        id: holder
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
