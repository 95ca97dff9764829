import QtQuick
import Quorvinel.Core.Ui

// One tab of the game panel's rail: the accent gradient when selected.
Rectangle {
    id: tab
    property var pal
    property string label
    property string icon
    property bool selected: false
    signal activated()

    radius: 12
    color: tab.selected ? "transparent" : (mouse.containsMouse ? Qt.alpha(tab.pal.accent, 0.08) : tab.pal.tabFill)
    border.width: 1
    border.color: tab.selected ? tab.pal.tabBorderSelected : tab.pal.tabBorder
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: tab.label
    Keys.onReturnPressed: tab.activated()
    Keys.onEnterPressed: tab.activated()
    Keys.onSpacePressed: tab.activated()
    Behavior on color { ColorAnimation { duration: 180 } }

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        opacity: tab.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: tab.pal.accentGradient[0] }
            GradientStop { position: 1; color: tab.pal.accentGradient[1] }
        }
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: tab.icon
            size: 18
            color: tab.selected ? "white" : tab.pal.textStrong
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: tab.label
            textFormat: Text.PlainText
            color: tab.selected ? "white" : tab.pal.textPrimary
            font.pixelSize: 14
            font.weight: Font.Black
        }
    }
    FocusRing { shown: tab.activeFocus }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.activated()
    }
}
