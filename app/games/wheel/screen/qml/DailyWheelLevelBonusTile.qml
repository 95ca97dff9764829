import QtQuick
import Quorvinel.Core.Ui

// One bonus of the wheel level: its label over its value.
Rectangle {
    id: tile
    property string label
    property string value
    property color tint: AppColors.primary

    implicitHeight: column.implicitHeight + 16
    radius: 12
    color: Qt.alpha(tile.tint, 0.1)
    Column {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
        spacing: 2
        Text {
            width: parent.width
            text: qsTr(tile.label)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            objectName: "daily-wheel-level-bonus-value"
            width: parent.width
            text: qsTr(tile.value)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.Black
            color: tile.tint
        }
    }
}
