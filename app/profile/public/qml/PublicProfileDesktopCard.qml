import QtQuick
import Quorvinel.Core.Ui

// The desktop showcase's card: rounded, clipping its content, with a padding.
Rectangle {
    id: card
    default property alias content: holder.data
    property real padding: 12
    property bool backdrop: false
    radius: 20
    clip: true
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, card.backdrop ? 0.72 : 0.96)
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.5)
    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        height: Math.max(0, card.height - 2 * card.padding)
    }
}
