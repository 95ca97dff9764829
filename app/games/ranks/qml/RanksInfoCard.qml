import QtQuick
import Quorvinel.Core.Ui

// A rounded card with an icon, a heavy title and a subtitle under it.
Rectangle {
    id: card
    property string icon
    property string title
    property string subtitle

    implicitHeight: visible ? column.implicitHeight + 36 : 0
    height: implicitHeight
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant

    Column {
        id: column
        anchors.centerIn: parent
        width: card.width - 36
        spacing: 8
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.icon
            size: 36
            color: AppColors.primary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.subtitle
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }
}
