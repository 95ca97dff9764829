import QtQuick
import Quorvinel.Core.Ui

// A small pill on the card, tinted in its colour (more when emphasised).
Rectangle {
    id: chip
    property string text
    property color chipColor: AppColors.surfaceForegroundVariant
    property bool emphasised: false

    implicitWidth: Math.min(label.implicitWidth + 16, parent ? parent.width : 1000)
    implicitHeight: 24
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: Qt.alpha(chip.chipColor, chip.emphasised ? 0.2 : 0.1)
    border.color: Qt.alpha(chip.chipColor, chip.emphasised ? 0.5 : 0.22)
    Text {
        id: label
        objectName: "tournament-card-chip-text"
        x: 8
        width: chip.width - 16
        anchors.verticalCenter: parent.verticalCenter
        text: chip.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: chip.emphasised ? Font.Bold : Font.DemiBold
        color: chip.emphasised ? chip.chipColor : AppColors.surfaceForegroundVariant
    }
}
