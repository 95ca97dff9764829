import QtQuick
import Quorvinel.Core.Ui

// The card that the home header's rows wear over the user's backdrop
// picture: translucent surface, thin outline and a soft shadow 7 below.
// Without the backdrop it draws nothing and its rows stand on the page.
Item {
    id: card
    property bool backdrop: false

    SoftShadow {
        anchors.fill: parent
        visible: card.backdrop
        color: "black"
        shadowOpacity: AppColors.dark ? 0.18 : 0.07
        blurRadius: 16
        cornerRadius: 18
        offsetY: 7
    }
    Rectangle {
        objectName: "homeBackdropCardFace"
        anchors.fill: parent
        visible: card.backdrop
        radius: 18
        color: AppColors.backdropAwareSurface(true, AppColors.dark, 0.72, 0.84)
        border.width: 1
        border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, AppColors.dark ? 0.18 : 0.26)
    }
}
