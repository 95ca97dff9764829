pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The sync section of a signed-in account: the overview, what to sync, the
// devices, the old progress import and the rollback.
Column {
    id: ready
    property DeviceSyncSectionState sync: null
    // The section view: its confirmation dialog and its tone colours.
    property DeviceSyncView host: null
    objectName: "device-sync-ready"
    spacing: 16

    // A rounded, bordered panel; a tinted one runs from a faint tint of its
    // accent to the surface.
    component Card: Rectangle {
        id: card
        default property alias content: cardColumn.data
        property color accent: AppColors.primary
        property bool tinted: false
        width: parent ? parent.width : 0
        height: cardColumn.implicitHeight + 36
        radius: 24
        border.width: 1
        border.color: AppColors.outlineVariant
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: ready.host.cardTint(card.tinted, card.accent) }
            GradientStop { position: 1; color: AppColors.surface }
        }
        Column {
            id: cardColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 18 }
            spacing: 10
        }
    }
    component CardText: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
    }
    component CardTitle: Text {
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 17
        font.weight: Font.Black
    }

    Card {
        objectName: "device-sync-overview"
        tinted: true
        accent: ready.host.toneColor(ready.sync.chipTone)
        // One row from 520 wide, the button at its end; narrower, the
        // button goes below at full width.
        GridLayout {
            id: overviewGrid
            readonly property bool wide: ready.width >= 520
            width: parent.width
            columns: wide ? 2 : 1
            columnSpacing: 14
            rowSpacing: 12
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Math.max(statusTile.height, statusColumn.implicitHeight)
                Rectangle {
                    id: statusTile
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 52
                    radius: 18
                    color: Qt.alpha(ready.host.toneColor(ready.sync.chipTone), 0.14)
                    BusyIndicator { anchors.centerIn: parent; width: 28; height: 28; visible: ready.sync.busy; running: visible }
                    AppIcon { anchors.centerIn: parent; visible: !ready.sync.busy; name: ready.sync.chipIcon; size: 26; color: ready.host.toneColor(ready.sync.chipTone) }
                }
                Column {
                    id: statusColumn
                    anchors { left: statusTile.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 3
                    Text {
                        objectName: "device-sync-chip"
                        width: parent.width
                        text: ready.sync.chipLabel
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    CardText { objectName: "device-sync-last-sync"; text: ready.sync.lastSyncText }
                    CardText {
                        objectName: "device-sync-pending"
                        visible: ready.sync.pendingText.length > 0
                        text: ready.sync.pendingText
                        color: ready.host.toneColor(ready.sync.chipTone)
                    }
                }
            }
            Button {
                id: syncButton
                objectName: "device-sync-now-button"
                Layout.fillWidth: !overviewGrid.wide
                Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                text: ready.sync.syncing ? qsTr("Синхронизация…") : qsTr("Синхронизировать сейчас")
                icon.name: "sync"
                highlighted: true
                enabled: ready.sync.syncButtonEnabled
                onClicked: ready.sync.requestPreview()
            }
        }
        Rectangle {
            objectName: "device-sync-error-banner"
            visible: ready.sync.errorText.length > 0
            width: parent.width
            height: errorRow.implicitHeight + 16
            radius: 14
            color: Qt.alpha(AppColors.error, 0.10)
            Row {
                id: errorRow
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                spacing: 8
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "error_outline"; size: 20; color: AppColors.error }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28 - retry.width - 16
                    text: ready.sync.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.error
                }
                Button {
                    id: retry
                    flat: true
                    text: qsTr("Повторить")
                    icon.name: "refresh"
                    onClicked: ready.sync.refresh()
                }
            }
        }
    }

    Card {
        CardTitle { text: qsTr("Что синхронизировать") }
        CardText { text: qsTr("Настройки хранятся в аккаунте и действуют на всех устройствах.") }
        Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        Repeater {
            // The rows stay while the engine's values change: a row made
            // again between a press and its release loses the click.
            model: [{ key: "device-sync-enabled-switch", icon: "cloud_sync", title: qsTr("Синхронизация просмотра"), auto: false },
                    { key: "device-sync-auto-switch", icon: "autorenew", title: qsTr("Автоматическая синхронизация"), auto: true }]
            delegate: Item {
                id: switchRow
                required property var modelData
                readonly property bool value: switchRow.modelData.auto ? ready.sync.autoSync : ready.sync.enabled
                readonly property bool interactive: switchRow.modelData.auto ? ready.sync.autoSwitchInteractive : !ready.sync.busy
                readonly property string subtitle: switchRow.modelData.auto
                    ? qsTr("Обновлять прогресс в фоне после просмотра и при запуске.")
                    : ready.sync.enabled ? qsTr("История и прогресс готовы к обмену между устройствами.")
                                         : qsTr("Данные остаются только на этом устройстве.")
                width: parent.width
                height: rowContent.implicitHeight
                // Inactive as a whole while a pass runs: dimmed, and
                // neither the row nor its switch takes a tap.
                enabled: switchRow.interactive
                opacity: switchRow.interactive ? 1 : 0.55
                // The new value goes to the engine; the switch follows
                // its answer, never the tap itself.
                function flip(wanted) {
                    if (switchRow.modelData.auto)
                        ready.sync.setSyncAuto(wanted);
                    else
                        ready.sync.setSyncEnabled(wanted);
                }
                MouseArea {
                    objectName: switchRow.modelData.key + "-row"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: switchRow.flip(!switchRow.value)
                }
                Row {
                    id: rowContent
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 38
                        height: 38
                        radius: 13
                        color: Qt.alpha(AppColors.primary, switchRow.interactive ? 0.14 : 0.06)
                        AppIcon {
                            anchors.centerIn: parent
                            name: switchRow.modelData.icon
                            size: 20
                            color: switchRow.interactive ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 38 - 12 - toggle.width - 12
                        Text {
                            width: parent.width
                            text: switchRow.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForeground
                            font.weight: Font.DemiBold
                        }
                        CardText { text: switchRow.subtitle }
                    }
                    Switch {
                        id: toggle
                        objectName: switchRow.modelData.key
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: switchRow.interactive
                        // Follows the engine's answer, never its own tap.
                        checked: switchRow.value
                        onToggled: {
                            const wanted = toggle.checked;
                            toggle.checked = Qt.binding(function() { return switchRow.value; });
                            switchRow.flip(wanted);
                        }
                    }
                }
            }
        }
    }

    Card {
        id: devicesCard
        objectName: "device-sync-devices"
        Row {
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "devices"; size: 22; color: AppColors.primaryText }
            CardTitle { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Подключённые устройства") }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(24, countText.implicitWidth + 14)
                height: 22
                radius: 11
                color: Qt.alpha(AppColors.primary, 0.12)
                Text { id: countText; anchors.centerIn: parent; text: String(ready.sync.devices.length); color: AppColors.primaryText; font.weight: Font.Black }
            }
        }
        CardText { text: qsTr("Текущее устройство отмечено отдельно. Устройство с активной сессией получит изменения при следующем подключении.") }
        Rectangle {
            objectName: "device-sync-devices-empty"
            visible: ready.sync.devices.length === 0
            width: parent.width
            height: Math.max(56, emptyText.implicitHeight + 24)
            radius: 14
            color: AppColors.surfaceNeutral
            // Wraps inside the box in a narrow window.
            Text {
                id: emptyText
                objectName: "device-sync-devices-empty-text"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("После первой синхронизации устройства появятся здесь.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
            }
        }
        Flow {
            id: deviceFlow
            width: parent.width
            spacing: 12
            Repeater {
                model: ready.sync.devices
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "device-sync-device-" + tile.modelData.id
                    width: deviceFlow.width >= 700 ? (deviceFlow.width - 12) / 2 : deviceFlow.width
                    height: tileRow.implicitHeight + 24
                    radius: 18
                    color: tile.modelData.current ? Qt.alpha(AppColors.primary, 0.08) : AppColors.card
                    border.color: tile.modelData.current ? Qt.alpha(AppColors.primary, 0.4) : AppColors.outlineVariant
                    Row {
                        id: tileRow
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                        spacing: 12
                        Rectangle {
                            width: 42
                            height: 42
                            radius: 14
                            color: Qt.alpha(AppColors.primary, 0.12)
                            AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 22; color: AppColors.primaryText }
                            Rectangle {
                                anchors { right: parent.right; bottom: parent.bottom }
                                width: 11
                                height: 11
                                radius: 6
                                color: ready.host.toneColor(tile.modelData.tone)
                                border.color: AppColors.card
                                border.width: 2
                            }
                        }
                        Column {
                            width: parent.width - 54
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Row {
                                width: parent.width
                                spacing: 8
                                Text {
                                    width: Math.min(implicitWidth, parent.width - (currentPill.visible ? currentPill.width + 8 : 0))
                                    text: tile.modelData.title
                                    textFormat: Text.PlainText
                                    maximumLineCount: 2
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideRight
                                    color: AppColors.surfaceForeground
                                    font.weight: Font.Bold
                                }
                                Rectangle {
                                    id: currentPill
                                    visible: tile.modelData.current
                                    width: currentText.implicitWidth + 14
                                    height: 20
                                    radius: 10
                                    color: Qt.alpha(AppColors.primary, 0.14)
                                    Text { id: currentText; anchors.centerIn: parent; text: qsTr("Текущее"); color: AppColors.primaryText; font.pixelSize: 11; font.weight: Font.Black }
                                }
                            }
                            Text {
                                width: parent.width
                                text: tile.modelData.status
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                color: ready.host.toneColor(tile.modelData.tone)
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
    }

    Card {
        objectName: "device-sync-legacy-import"
        tinted: true
        accent: "#9A72FF"
        Row {
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "inbox"; size: 22; color: "#9A72FF" }
            CardTitle { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Старый локальный прогресс") }
        }
        CardText { text: ready.sync.legacyText }
        Button {
            objectName: "device-sync-import-button"
            visible: ready.sync.hasLegacyProgress
            text: qsTr("Импортировать в аккаунт")
            icon.name: "upload"
            enabled: ready.sync.importEnabled
            onClicked: ready.host.confirm(qsTr("Импортировать локальный прогресс?"),
                                    qsTr("Старые локальные записи будут один раз объединены с данными аккаунта. Исходные ссылки плеера, cookies и WebView-данные не отправляются."),
                                    qsTr("Импортировать"), "inbox", "device-sync-import-confirm", function() { ready.sync.importLegacyProgress(); })
        }
    }

    Card {
        objectName: "device-sync-recovery"
        tinted: true
        accent: "#42C7A5"
        Row {
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "restore"; size: 22; color: "#42C7A5" }
            CardTitle { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Откат синхронизации") }
        }
        CardText { objectName: "device-sync-recovery-text"; text: ready.sync.recoveryText }
        Button {
            objectName: "device-sync-restore-button"
            visible: ready.sync.hasBackup
            text: qsTr("Вернуть сохранённый прогресс")
            icon.name: "history"
            enabled: !ready.sync.busy
            onClicked: ready.host.confirm(qsTr("Восстановить прогресс из резервной копии?"),
                                    qsTr("Сохранённые серии и позиции будут возвращены на это устройство. После следующей синхронизации восстановленные данные снова появятся на остальных устройствах."),
                                    qsTr("Восстановить"), "restore", "device-sync-restore-confirm", function() { ready.sync.restoreBackup(); })
        }
    }
}
