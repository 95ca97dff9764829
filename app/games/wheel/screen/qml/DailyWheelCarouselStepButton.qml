import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A round button at the stage's side that turns the prize orbit one card.
Rectangle {
    id: button
    property string icon: "chevron_left"
    property bool motionReduced: false
    property var tapAction: null

    signal clicked()
    onClicked: {
        const tap = button.tapAction;
        if (button.enabled && tap)
            tap();
    }

    width: 44
    height: 44
    radius: 22
    color: "#CC0A1226"
    border.width: 1
    border.color: button.enabled ? "#9962DFFF" : "#2662DFFF"
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Повернуть карусель")

    AppGlow {
        objectName: "daily-wheel-step-glow"
        z: -1
        anchors.fill: parent
        visible: button.enabled
        color: Qt.alpha("#62DFFF", 0.32)
        glowRadius: 10
        cornerRadius: button.radius
    }

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 26
        color: button.enabled ? "#CFF6FF" : "#4D8090B0"
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: !button.motionReduced && press.pressed ? "#26FFFFFF" : "transparent"
    }
    HoverHandler {
        id: hover
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        id: press
        onTapped: button.clicked()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: qsTr("Повернуть карусель")
}
