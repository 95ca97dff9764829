import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The header's downloads action: the downloads indicator, whose button the
// header builds from the indicator's action, icon and label as it builds
// its other actions. Nothing shows while nothing downloads.
DownloadsIndicator {
    id: indicator
    objectName: "headerDownloadsIndicator"
    hostDelegate: RoundButton {
        id: hosted
        property var host: null
        objectName: "headerDownloadsButton"
        implicitWidth: 42
        implicitHeight: 42
        width: 42
        height: 42
        flat: true
        Accessible.name: hosted.host ? hosted.host.label : ""
        ToolTip.visible: hosted.hovered
        ToolTip.text: hosted.host ? hosted.host.label : ""
        contentItem: Item {
            DownloadsBadge {
                anchors.centerIn: parent
                progress: hosted.host ? hosted.host.indicatorModel.progress : 0
                count: hosted.host ? hosted.host.indicatorModel.count : 0
                countText: hosted.host ? hosted.host.indicatorModel.badgeText : ""
                iconColor: AppColors.surfaceForeground
            }
        }
        onClicked: if (hosted.host) hosted.host.openDownloadsOverlay()
    }
}
