import QtQuick
import Quorvinel.Core.Ui

// The rounded panel behind the wide layout's settings, cards and member
// rows: the page's panel colour, a thin border, a soft shadow, and with
// `highlighted` an accent glow.
Item {
    id: surface
    property real radius: 18
    property real borderOpacity: 0.38
    property bool highlighted: false
    default property alias content: body.data

    SoftShadow {
        anchors.fill: panel
        cornerRadius: surface.radius
        blurRadius: 4
        offsetY: 2
        shadowOpacity: 0.04
    }
    AppGlow {
        objectName: "groupChatPanelGlow"
        visible: surface.highlighted
        anchors.fill: panel
        glowRadius: 10
        spread: 0.1
        cornerRadius: surface.radius
        color: Qt.alpha(AppColors.primary, 0.22)
    }
    Rectangle {
        id: panel
        anchors.fill: parent
        radius: surface.radius
        color: surface.highlighted ? Qt.tint(AppColors.card, Qt.alpha(AppColors.primary, 0.08)) : AppColors.card
        border.width: surface.highlighted ? 1.6 : 1
        border.color: surface.highlighted ? Qt.alpha(AppColors.primary, 0.5)
                                          : Qt.alpha(AppColors.surfaceForeground, surface.borderOpacity * 0.4)
        clip: true
        Item { id: body; anchors.fill: parent }
    }
}
