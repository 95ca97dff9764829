import QtQuick
import Quorvinel.Core.Ui

// A rounded, outlined box of a TV dialog; its items stack 10 apart.
Rectangle {
    id: box
    default property alias content: items.data
    implicitHeight: items.implicitHeight + 20
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant
    Column {
        id: items
        x: 10
        y: 10
        width: box.width - 20
        spacing: 10
    }
}
