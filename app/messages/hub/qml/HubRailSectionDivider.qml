import QtQuick
import Quorvinel.Core.Ui

// A line across the rail with a captioned chip in its middle.
Item {
    id: divider
    property string icon
    property string caption
    height: 24
    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: AppColors.outlineVariant }
    Rectangle {
        anchors.centerIn: parent
        width: dividerRow.implicitWidth + 16
        height: 24
        radius: 12
        color: AppColors.surface
        border.color: AppColors.outlineVariant
        Row {
            id: dividerRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon { name: divider.icon; size: 14; color: AppColors.surfaceForegroundVariant }
            Text { text: divider.caption; color: AppColors.surfaceForeground; font.pixelSize: 12; font.weight: Font.Bold }
        }
    }
}
