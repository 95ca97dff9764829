import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads
import Quorvinel.Shell.Home

// The home top bar's downloads button: the downloads indicator drawn as the
// bar's other square buttons, at the bar's button size. Nothing shows while
// nothing downloads.
DownloadsIndicator {
    id: indicator
    objectName: "homeDownloadsIndicator"
    property real side: 40
    hostDelegate: HomeSquareIconButton {
        id: hosted
        property var host: null
        objectName: "home-downloads-button"
        side: hosted.host ? hosted.host.side : 40
        tooltip: hosted.host ? hosted.host.label : ""
        Accessible.name: hosted.tooltip
        onTapped: if (hosted.host) hosted.host.openDownloadsOverlay()
        DownloadsBadge {
            anchors.centerIn: parent
            progress: hosted.host ? hosted.host.indicatorModel.progress : 0
            count: hosted.host ? hosted.host.indicatorModel.count : 0
            countText: hosted.host ? hosted.host.indicatorModel.badgeText : ""
            iconColor: AppColors.surfaceForeground
        }
    }
}
