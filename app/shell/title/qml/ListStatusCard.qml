import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The user's list status under the poster; a press opens the status sheet.
AbstractButton {
    id: card
    objectName: "anime-list-status-card"
    property string statusLabel
    property int statusCode: 0
    property bool busy: false
    property color accentColor: "#4A90FF"
    implicitHeight: 52
    enabled: !card.busy
    hoverEnabled: true
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    background: Rectangle {
        radius: 16
        color: Qt.alpha(card.accentColor, card.hovered ? 0.18 : 0.12)
        border.width: 1
        border.color: Qt.alpha(card.accentColor, 0.32)
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                visible: card.busy
                running: card.busy
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
            }
            AppIcon {
                visible: !card.busy
                name: card.statusCode > 0 ? "bookmark" : "bookmark_border"
                size: 20
                color: card.accentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: card.statusLabel
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
