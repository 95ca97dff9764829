import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui

// A card of the settings page: a title, then its rows stacked below.
Rectangle {
    id: card
    property string title
    default property alias content: rows.data

    implicitHeight: column.implicitHeight + 32
    radius: 18
    color: AppColors.card
    border.color: AppColors.outlineVariant
    border.width: 1

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10
        Text {
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        ColumnLayout {
            id: rows
            Layout.fillWidth: true
            spacing: 10
        }
    }
}
