import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Stands in for the active-downloads button of the downloads area.
AbstractButton {
    id: button
    objectName: "downloads_active"
    property color iconColor: AppColors.surfaceForeground
    implicitWidth: 40
    implicitHeight: 40
    background: Item {}
    contentItem: AppIcon {
        name: "download"
        size: 22
        color: button.iconColor
    }
}
