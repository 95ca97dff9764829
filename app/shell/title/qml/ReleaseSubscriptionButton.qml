import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The new-episode bell: ringing when subscribed, a spinner while busy.
AbstractButton {
    id: button
    objectName: "anime-details-release-subscription"
    property bool busy: false
    property bool subscribed: false
    property bool dense: false
    property string tooltipText
    implicitWidth: button.dense ? 36 : 40
    implicitHeight: button.dense ? 36 : 40
    hoverEnabled: true
    enabled: !button.busy
    ToolTip.text: button.tooltipText
    ToolTip.visible: button.hovered && button.tooltipText.length > 0
    background: Item {}
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: button.busy
            running: button.busy
        }
        AppIcon {
            anchors.centerIn: parent
            visible: !button.busy
            name: button.subscribed ? "notifications_active" : "notifications_none"
            size: button.dense ? 20 : 22
            color: AppColors.surfaceForeground
        }
    }
}
