import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A text button over the player; disabled without an action (hasAction).
AbstractButton {
    id: button
    objectName: "watch-room-overlay-button"
    property string iconName
    property string label
    property bool hasAction: false

    enabled: button.hasAction
    implicitWidth: Math.min(240, implicitContentWidth + 24)
    implicitHeight: Math.max(44, implicitContentHeight + 20)
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10

    background: Rectangle {
        radius: height / 2
        color: button.enabled ? Qt.rgba(0, 0, 0, button.pressed ? 0.7 : 0.58) : Qt.rgba(0, 0, 0, 0.3)
    }
    contentItem: Row {
        spacing: 6
        AppIcon {
            name: button.iconName
            size: 18
            color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.54)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "watch-room-overlay-button-label"
            text: button.label
            textFormat: Text.PlainText
            color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.54)
            font.weight: Font.Bold
            font.pixelSize: 13
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 240 - 24 - 24)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
