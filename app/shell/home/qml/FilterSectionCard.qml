import QtQuick
import Quorvinel.Core.Ui

// A titled group of the filter sheet.
Rectangle {
    id: card
    property string title
    default property alias content: holder.data

    implicitHeight: column.implicitHeight + 36
    radius: 24
    color: AppColors.surface
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)

    Column {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 14
        Text {
            objectName: "filterSectionCardTitle"
            width: parent.width
            text: qsTr(card.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 22
            font.weight: Font.Black
            wrapMode: Text.Wrap
        }
        Item {
            id: holder
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
