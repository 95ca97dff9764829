import QtQuick
import Quorvinel.Core.Ui

// A rounded card of the article page: an icon tile and a heavy title, then
// the card's own content.
Rectangle {
    id: card
    property string icon
    property string title
    default property alias content: body.data
    implicitHeight: column.implicitHeight + 32
    radius: 22
    color: AppColors.card
    border.color: AppColors.outlineVariant

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12
        Row {
            spacing: 10
            Rectangle {
                width: 34
                height: 34
                radius: 11
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: card.icon; size: 19; color: AppColors.primaryText }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(card.title)
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Black
            }
        }
        Column {
            id: body
            width: parent.width
            spacing: 10
        }
    }
}
