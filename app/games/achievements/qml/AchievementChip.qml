import QtQuick
import Quorvinel.Core.Ui

// A small rounded chip: an icon and one plain text.
Rectangle {
    id: chip
    property string icon
    property string text
    property color tint: AppColors.primary
    property real fontSize: 12

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.14)
    border.width: 1
    border.color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.32)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            visible: chip.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: chip.fontSize + 3
            color: chip.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: chip.fontSize
            font.weight: Font.DemiBold
        }
    }
}
