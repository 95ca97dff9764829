import QtQuick
import Quorvinel.Core.Ui

// A section's title behind its accent bar; the title comes translated.
Row {
    id: header
    property string title
    property color accentColor: "#4A90FF"
    spacing: 8

    Rectangle {
        width: 3
        height: 24
        radius: 1.5
        color: header.accentColor
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: header.title
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 20
        font.weight: Font.DemiBold
        anchors.verticalCenter: parent.verticalCenter
    }
}
