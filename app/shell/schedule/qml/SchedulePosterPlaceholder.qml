import QtQuick
import Quorvinel.Core.Ui

Rectangle {
    objectName: "schedule-poster-placeholder"
    color: AppColors.surfaceNeutral
    AppIcon {
        anchors.centerIn: parent
        name: "image_not_supported"
        size: 28
        color: AppColors.surfaceForegroundVariant
    }
}
