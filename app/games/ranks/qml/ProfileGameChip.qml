import QtQuick
import Quorvinel.Core.Ui

// A pill with an icon and one line of text.
Rectangle {
    id: chip
    property var pal
    property string icon
    property string text
    width: row.implicitWidth + 18
    height: 26
    radius: 13
    color: chip.pal.chipFill
    border.width: 1
    border.color: chip.pal.chipBorder
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.icon; size: 14; color: chip.pal.accent }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.pal.textPrimary
            font.pixelSize: 11
            font.weight: Font.Black
        }
    }
}
