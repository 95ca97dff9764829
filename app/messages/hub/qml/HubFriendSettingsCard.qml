pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The friendship settings: the last friends load's error, the five
// switches and, while a save runs, a thin progress line.
Rectangle {
    id: card
    required property MessagesHubScreenState hub
    property bool framed: true
    readonly property var values: card.hub.friendSettingsValues
    readonly property var flags: [
        { key: "allowRequests", label: qsTr("Разрешить заявки в друзья") },
        { key: "showInProfile", label: qsTr("Показывать друзей в профиле") },
        { key: "autoPm", label: qsTr("Отправлять системные ЛС по событиям дружбы") },
        { key: "notifyPush", label: qsTr("Push-уведомления о дружбе") },
        { key: "showSuggestions", label: qsTr("Показывать возможных друзей") }
    ]

    implicitHeight: column.implicitHeight + (card.framed ? 24 : 0)
    radius: 14
    color: card.framed ? Qt.alpha(AppColors.surfaceForeground, 0.04) : "transparent"
    border.width: card.framed ? 1 : 0
    border.color: AppColors.outlineVariant

    Column {
        id: column
        x: card.framed ? 12 : 0
        y: card.framed ? 12 : 0
        width: card.width - 2 * x
        spacing: 4
        Text {
            objectName: "friendSettingsError"
            visible: card.hub.friendsErrorLine !== ""
            width: parent.width
            text: card.hub.friendsErrorLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.error
            font.pixelSize: 12
        }
        Repeater {
            model: card.flags
            HubSwitchRow {
                required property var modelData
                required property int index
                objectName: "friendSetting-" + modelData.key
                width: column.width
                label: modelData.label
                value: card.values[modelData.key] === true
                enabled: card.hub.friendControlsEnabled
                onSwitched: (on) => card.hub.changeFriendSetting(index, on)
            }
        }
        ProgressBar {
            objectName: "friendSettingsProgress"
            visible: card.hub.friendSettingsSaving
            indeterminate: true
            width: parent.width
            height: 2
        }
    }
}
