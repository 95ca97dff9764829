import QtQuick
import Quorvinel.Core.Ui

// The rounded card of a phone media block.
Rectangle {
    id: card
    property color accentColor: "#4A90FF"
    property real leftPadding: 8
    property real topPadding: 6
    property real rightPadding: 8
    property real bottomPadding: 6
    default property alias content: body.data
    readonly property real bodyWidth: body.width
    readonly property real bodyHeight: body.height

    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.26 : 0.18)
    Item {
        id: body
        x: card.leftPadding
        y: card.topPadding
        width: Math.max(0, card.width - card.leftPadding - card.rightPadding)
        height: Math.max(0, card.height - card.topPadding - card.bottomPadding)
    }
}
