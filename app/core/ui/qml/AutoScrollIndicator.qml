import QtQuick
import Quorvinel.Core.Ui

// The middle-button autoscroll's mark at the press point: round, 34 × 34,
// icon 21. Shown while its region scrolls.
Rectangle {
    id: indicator
    required property MiddleClickAutoScroll region
    objectName: "autoScrollIndicator"
    visible: indicator.region.active
    x: indicator.region.origin.x - indicator.width / 2
    y: indicator.region.origin.y - indicator.height / 2
    width: 34
    height: 34
    radius: 17
    color: Qt.alpha(AppColors.surface, 0.92)
    border.width: 1
    border.color: AppColors.outlineVariant
    AppIcon {
        anchors.centerIn: parent
        name: indicator.region.vertical ? "unfold_more" : "swap_horiz"
        size: 21
        color: AppColors.surfaceForeground
    }
}
