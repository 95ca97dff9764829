import QtQuick
import Quorvinel.Core.Ui

// The rounded card that frames every section of the own profile; under an
// app backdrop more translucent, over the backdrop's picture blurred.
Rectangle {
    id: card
    default property alias content: holder.data
    property real padding: 16
    property bool underBackdrop: card.AppScopes.hasAppBackdrop

    radius: 20
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, card.underBackdrop ? 0.72 : 0.96)
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.5)
    implicitHeight: holder.childrenRect.height + 2 * card.padding
    implicitWidth: holder.childrenRect.width + 2 * card.padding

    BackdropFrost {
        id: frost
        objectName: "profileSectionFrost"
        z: -1
        anchors.fill: parent
        visible: card.underBackdrop && frost.source !== null
        radius: card.radius
    }
    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        height: childrenRect.height
    }
}
