import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A pill tinted with its colour: the icon in the colour and the text.
Rectangle {
    id: chip
    property var palette: DirectorViews.palette(AppColors.dark)
    property string icon
    property string text
    property color chipColor: chip.palette.accent

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 26
    width: implicitWidth
    height: implicitHeight
    radius: 13
    color: Qt.alpha(chip.chipColor, 0.12)
    border.color: Qt.alpha(chip.chipColor, 0.35)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            name: chip.icon
            size: 14
            color: chip.chipColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "director-stat-chip-text"
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: chip.palette.text
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
