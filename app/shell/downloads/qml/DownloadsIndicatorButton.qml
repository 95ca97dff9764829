import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The downloads indicator's own look: an icon button with the badge, the
// label as its tooltip. `owner` is the DownloadsIndicator it shows.
AbstractButton {
    id: button
    objectName: "downloads-indicator-button"
    property var owner: null
    readonly property DownloadsIndicatorState indicatorState: button.owner ? button.owner.indicatorModel : null
    readonly property string label: button.owner ? button.owner.label : ""

    implicitWidth: 40
    implicitHeight: 40
    background: Item {}
    Accessible.name: button.label
    ToolTip.visible: button.hovered
    ToolTip.text: button.label
    contentItem: Item {
        DownloadsBadge {
            anchors.centerIn: parent
            progress: button.indicatorState ? button.indicatorState.progress : 0
            count: button.indicatorState ? button.indicatorState.count : 0
            countText: button.indicatorState ? button.indicatorState.badgeText : ""
            iconColor: button.owner ? button.owner.iconColor : AppColors.surfaceForeground
        }
    }
    onClicked: if (button.owner) button.owner.openDownloadsOverlay()
}
