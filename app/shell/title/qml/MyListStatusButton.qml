import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The user's list status of the title: its icon, a spinner while busy.
AbstractButton {
    id: button
    property string statusLabel
    property int statusCode: 0
    property bool busy: false
    property color accent: "#4A90FF"
    readonly property bool inList: button.statusCode >= 1 && button.statusCode <= 6
    readonly property string iconName: ({
        6: "play_circle_outline",
        5: "repeat",
        4: "schedule",
        3: "pause_circle_outline",
        2: "block",
        1: "check_circle_outline"
    })[button.statusCode] || "bookmark_add"

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    enabled: !button.busy
    ToolTip.text: qsTr("Мой список: {status}").replace("{status}", button.statusLabel)
    ToolTip.visible: button.hovered
    background: Rectangle {
        radius: 10
        color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, button.inList ? 0.12 : 0.08)
        border.color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, button.inList ? 0.34 : 0.24)
    }
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: button.busy
            running: button.busy
        }
        AppIcon {
            objectName: "myListStatusIcon"
            anchors.centerIn: parent
            visible: !button.busy
            name: button.iconName
            size: 20
            color: button.accent
        }
    }
}
