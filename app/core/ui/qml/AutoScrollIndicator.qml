import QtQuick
import Quorvinel.Core.Ui

// The middle-button autoscroll's mark at the press point: round, 34 × 34,
// raised, with the axis icon; never closer than 2 to the view's left or top
// edge. Shown while its region scrolls; clicks and wheel turns pass through
// it (the region sets the all-directions cursor meanwhile).
Item {
    id: indicator
    required property MiddleClickAutoScroll region
    objectName: "autoScrollIndicator"
    visible: indicator.region.active
    enabled: false
    x: Math.max(2, indicator.region.origin.x - 17)
    y: Math.max(2, indicator.region.origin.y - 17)
    width: 34
    height: 34
    property real elevation: indicator.region.active ? 10 : 0
    Behavior on elevation { NumberAnimation { duration: 200 } }

    SoftShadow {
        anchors.fill: parent
        cornerRadius: 17
        blurRadius: indicator.elevation
        offsetY: indicator.elevation / 2
        shadowOpacity: 0.24 * indicator.elevation / 10
    }
    Rectangle {
        id: disc
        objectName: "autoScrollIndicatorDisc"
        anchors.fill: parent
        radius: 17
        antialiasing: true
        color: Qt.alpha(AppColors.surface, 0.94)
        border.width: 1.4
        border.color: Qt.alpha(AppColors.primary, 0.68)
    }
    AppIcon {
        objectName: "autoScrollIndicatorIcon"
        anchors.centerIn: parent
        name: indicator.region.vertical ? "unfold_more" : "swap_horiz"
        size: 21
        color: AppColors.primary
    }
}
