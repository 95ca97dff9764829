import QtQuick
import Quorvinel.Core.Ui

// A poster's place without a picture.
Rectangle {
    objectName: "topListPosterPlaceholder"
    width: 62
    height: 86
    radius: 12
    color: AppColors.surfaceNeutral
    AppIcon {
        anchors.centerIn: parent
        name: "image"
        size: 24
        color: AppColors.outline
    }
}
