import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// "Настройки сообщений": the messaging and the friendship settings in two
// tabs over the hub's state, so the rail's cards show the same values.
Popup {
    id: sheet
    objectName: "messagesSettingsSheet"
    required property MessagesHubScreenState hub
    signal done(var result)
    // The space an on-screen keyboard takes; the desktop shows none.
    readonly property real keyboardHeight: 0

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - sheet.width) / 2 : 0
    y: parent ? parent.height - sheet.height : 0
    height: Math.min(content.implicitHeight + 8 + sheet.keyboardHeight,
                     (parent ? parent.height : 760) * 0.92)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: SheetGround {
        sheetPopup: sheet
        radius: 18
        plainColor: AppColors.card
    }
    onClosed: sheet.done(null)

    Column {
        id: content
        x: 16
        topPadding: 8
        width: sheet.width - 32
        spacing: 10
        Rectangle {
            objectName: "messagesSettingsHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: AppColors.outlineVariant
        }
        Text {
            objectName: "messagesSettingsTitle"
            text: qsTr("Настройки сообщений")
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Black
        }
        TabBar {
            id: tabs
            objectName: "messagesSettingsTabs"
            width: parent.width
            currentIndex: 0
            TabButton { objectName: "messagesSettingsTabMessages"; text: qsTr("Сообщения") }
            TabButton { objectName: "messagesSettingsTabFriends"; text: qsTr("Друзья") }
        }
        Flickable {
            id: pageArea
            width: parent.width
            height: Math.min(560, tabs.currentIndex === 0 ? messagesPage.implicitHeight : friendsPage.implicitHeight)
            contentHeight: tabs.currentIndex === 0 ? messagesPage.implicitHeight : friendsPage.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: messagesPage
                objectName: "messagesSettingsMessagesPage"
                visible: tabs.currentIndex === 0
                width: pageArea.width
                spacing: 10
                HubSwitchRow {
                    objectName: "sheetPmMuteExceptAdmin"
                    width: messagesPage.width
                    label: sheet.hub.pmMuteLabel
                    value: AppSettings.pmMuteExceptAdmin
                    enabled: !sheet.hub.pmMuteSaving
                    onSwitched: (on) => sheet.hub.setPmMuteExceptAdmin(on)
                }
                HubScopeChoosers {
                    width: messagesPage.width
                    hub: sheet.hub
                }
                HubChatOrderChoice {
                    width: messagesPage.width
                    hub: sheet.hub
                    withHint: true
                }
                ProgressBar {
                    objectName: "sheetPmMuteProgress"
                    visible: sheet.hub.pmMuteSaving
                    indeterminate: true
                    width: messagesPage.width
                    height: 2
                }
            }
            HubFriendSettingsCard {
                id: friendsPage
                objectName: "messagesSettingsFriendsPage"
                visible: tabs.currentIndex === 1
                width: pageArea.width
                hub: sheet.hub
                framed: false
            }
        }
        Item {
            width: 1
            height: 20 + sheet.keyboardHeight
        }
    }
}
