import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The desktop settings rail at the hub's right: 58 wide collapsed with the
// four action buttons, 356 expanded with the action tiles and the settings
// cards.
Rectangle {
    id: rail
    required property MessagesHubScreenState hub
    readonly property bool expanded: rail.hub.settingsRailExpanded
    readonly property var actions: [
        { icon: "forum", title: qsTr("Создать беседу"), subtitle: qsTr("Новая групповая комната"), run: function() { rail.hub.createGroupChatPage() } },
        { icon: "person_add", title: qsTr("Добавить пользователя"), subtitle: qsTr("Найти собеседника для ЛС"), run: function() { rail.hub.openUserSearchPage() } },
        { icon: "bookmark", title: qsTr("Избранное"), subtitle: qsTr("Сохранённые сообщения"), run: function() { rail.hub.openSavedMessagesPage() } },
        { icon: "block", title: qsTr("Заблокированные"), subtitle: qsTr("Чёрный список ЛС"), run: function() { rail.hub.openBlockedUsersPage() } }
    ]

    width: rail.expanded ? 356 : 58
    Behavior on width { NumberAnimation { duration: 210; easing.type: Easing.OutCubic } }
    clip: true
    // Over the app's backdrop the panel takes the theme's overlay colour.
    color: rail.AppScopes.hasAppBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.8) : AppColors.surface
    Rectangle {
        width: 1
        height: parent.height
        color: AppColors.outlineVariant
    }

    Column {
        objectName: "railCollapsed"
        visible: !rail.expanded
        x: 8
        y: 8
        spacing: 6
        HubIconButton {
            objectName: "railExpandButton"
            glyph: "keyboard_double_arrow_left"
            tip: qsTr("Развернуть настройки")
            size: 42
            onClicked: rail.hub.settingsRailExpanded = true
        }
        Repeater {
            model: rail.actions
            HubIconButton {
                id: railButton
                required property var modelData
                glyph: railButton.modelData.icon
                tip: railButton.modelData.title
                size: 42
                onClicked: railButton.modelData.run()
            }
        }
    }
    Text {
        visible: !rail.expanded
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 120
        rotation: -90
        text: qsTr("Настройки")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
        font.weight: Font.Bold
    }

    Flickable {
        objectName: "railExpanded"
        visible: rail.expanded
        x: 14
        width: 356 - 28
        height: parent.height - 16
        contentHeight: expandedColumn.implicitHeight
        clip: true
        Column {
            id: expandedColumn
            width: parent.width
            spacing: 10
            topPadding: 12
            Row {
                spacing: 10
                Rectangle {
                    width: 38
                    height: 38
                    radius: 10
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "tune"; size: 20; color: AppColors.primaryText }
                }
                Column {
                    width: expandedColumn.width - 38 - 10 - 42 - 10
                    Text {
                        text: qsTr("Настройки")
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                    Text {
                        text: qsTr("ЛС, беседы и друзья")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
                HubIconButton {
                    objectName: "railCollapseButton"
                    glyph: "keyboard_double_arrow_right"
                    tip: qsTr("Свернуть")
                    size: 42
                    onClicked: rail.hub.settingsRailExpanded = false
                }
            }
            Repeater {
                model: rail.actions
                Rectangle {
                    id: tile
                    required property var modelData
                    width: parent.width
                    height: 60
                    radius: 12
                    objectName: "railTile_" + tile.modelData.icon
                    color: tileArea.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.06) : "transparent"
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        spacing: 10
                        Rectangle {
                            width: 38
                            height: 38
                            radius: 10
                            color: Qt.alpha(AppColors.primary, 0.12)
                            AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 20; color: AppColors.primaryText }
                        }
                        Column {
                            width: tile.width - 38 - 10 - 40
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: tile.modelData.title
                                color: AppColors.surfaceForeground
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: tile.modelData.subtitle
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 12
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                            }
                        }
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 20; color: AppColors.surfaceForegroundVariant }
                    }
                    // A click, or Enter or Space with the keyboard.
                    AbstractButton {
                        id: tileArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: tile.modelData.run()
                    }
                    FocusRing { shown: tileArea.visualFocus }
                }
            }
            HubRailSectionDivider {
                width: parent.width
                icon: "mark_chat_unread"
                caption: qsTr("Сообщения")
            }
            HubChatSettingsCard {
                objectName: "chatSettingsCard"
                width: parent.width
                hub: rail.hub
            }
            HubRailSectionDivider {
                width: parent.width
                icon: "people"
                caption: qsTr("Друзья")
            }
            HubFriendSettingsCard {
                objectName: "friendSettingsCard"
                width: parent.width
                hub: rail.hub
            }
            Item {
                width: 1
                height: 16
            }
        }
    }
}
