import QtQuick
import Quorvinel.Core.Ui

// The countdown's place while the next episode has no date yet.
Rectangle {
    id: card
    property color accentColor: "#4A90FF"
    radius: 13
    color: AppColors.dark ? "#151B26" : "#F5F8FF"
    border.width: 1
    border.color: Qt.alpha(card.accentColor, 0.34)
    implicitHeight: Math.max(row.implicitHeight + 20, 44)

    Row {
        id: row
        x: 12
        width: card.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AppIcon {
            name: "event_available"
            size: 19
            color: card.accentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: row.width - 27
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Расписание уточняется")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 13
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
}
