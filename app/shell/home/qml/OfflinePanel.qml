import QtQuick
import Quorvinel.Core.Ui

// The rounded surface of the offline library's panels and cards: corner
// radius 22, a thin outline and a soft shadow.
Item {
    id: panel
    default property alias content: body.data
    property real padding: 16
    implicitHeight: body.childrenRect.height + 2 * panel.padding

    SoftShadow {
        anchors.fill: parent
        blurRadius: 12
        cornerRadius: 22
        shadowOpacity: 0.12
        offsetY: 4
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }
    Item {
        id: body
        x: panel.padding
        y: panel.padding
        width: panel.width - 2 * panel.padding
        height: childrenRect.height
    }
}
