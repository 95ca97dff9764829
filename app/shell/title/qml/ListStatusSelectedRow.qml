import QtQuick
import Quorvinel.Core.Ui

// In the list: the status icon in its tint, the caption over the status and
// the tuning hint.
Item {
    id: selected
    objectName: "my-list-selected-status"
    property string label
    property string icon
    property color tint: "#4A90FF"
    implicitHeight: 42

    Rectangle {
        id: badge
        objectName: "my-list-status-icon"
        width: 42
        height: 42
        radius: 12
        color: Qt.alpha(selected.tint, 0.2)
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            anchors.centerIn: parent
            name: selected.icon
            size: 24
            color: selected.tint
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: hint.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: qsTr("Статус в моём списке")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Text {
            objectName: "my-list-status-title"
            width: parent.width
            text: selected.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: 800
        }
    }
    Rectangle {
        id: hint
        objectName: "my-list-status-action-hint"
        width: 34
        height: 34
        radius: 10
        color: Qt.alpha(selected.tint, 0.14)
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            anchors.centerIn: parent
            name: "tune"
            size: 18
            color: selected.tint
        }
    }
}
