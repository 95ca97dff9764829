import QtQuick
import Quorvinel.Core.Ui

// A round icon button 30 across in a tournament block's palette; disabled
// (faint) without an action.
Rectangle {
    id: button
    property string icon
    required property TournamentBlockPalette blockPalette
    property bool hasAction: true
    property string label
    signal activated()

    readonly property bool active: button.hasAction
    width: 30
    height: 30
    radius: 15
    antialiasing: true
    color: Qt.alpha(button.blockPalette.control, button.active ? (button.blockPalette.dark ? 0.12 : 0.08) : 0.035)
    border.width: 1
    border.color: Qt.alpha(button.blockPalette.control, button.active ? 0.22 : 0.08)
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 19
        color: Qt.alpha(button.blockPalette.text, button.active ? 0.82 : 0.24)
    }
    // The ink, clipped to the circle.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: button.blockPalette.text
        opacity: mouse.pressed ? 0.12 : (mouse.containsMouse && button.active ? 0.06 : 0)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.active
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
