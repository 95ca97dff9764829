import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The round back or forward button under a dashboard carousel.
Rectangle {
    id: button
    property string icon: "chevron_left"
    property string label: ""
    signal tapped()

    width: 34
    height: 30
    radius: 15
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, hover.hovered ? 0.2 : 0.12)
    border.width: 1
    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
    // A soft shadow just below the pill.
    SoftShadow {
        objectName: "dashboardPagerShadow"
        z: -1
        anchors.fill: parent
        shadowOpacity: AppColors.dark ? 0.28 : 0.14
        blurRadius: 8
        cornerRadius: button.radius
        offsetY: 2
    }
    // Over the app backdrop the tinted fill lies on the backdrop's blur.
    BackdropFrost {
        objectName: "dashboardPagerFrost"
        z: -1
        anchors.fill: parent
        radius: button.radius
    }
    AppIcon { anchors.centerIn: parent; name: button.icon; size: 19; color: AppColors.primaryText }
    HoverHandler { id: hover }
    TapHandler { onTapped: button.tapped() }
    ToolTip.visible: hover.hovered && button.label.length > 0
    ToolTip.text: button.label
    ToolTip.delay: 500
}
