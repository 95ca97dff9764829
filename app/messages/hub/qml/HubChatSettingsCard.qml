import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The messaging settings of the rail: the personal-message mute, where new
// messages appear, the three "who may" choices and, while the mute is
// saved, a thin progress line.
Rectangle {
    id: card
    required property MessagesHubScreenState hub

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Qt.alpha(AppColors.surfaceForeground, 0.04)
    border.width: 1
    border.color: AppColors.outlineVariant

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10
        HubSwitchRow {
            objectName: "pmMuteExceptAdmin"
            width: column.width
            label: card.hub.pmMuteLabel
            value: AppSettings.pmMuteExceptAdmin
            enabled: !card.hub.pmMuteSaving
            onSwitched: (on) => card.hub.setPmMuteExceptAdmin(on)
        }
        HubChatOrderChoice {
            width: column.width
            hub: card.hub
        }
        HubScopeChoosers {
            width: column.width
            hub: card.hub
        }
        ProgressBar {
            objectName: "pmMuteProgress"
            visible: card.hub.pmMuteSaving
            indeterminate: true
            width: column.width
            height: 2
        }
    }
}
