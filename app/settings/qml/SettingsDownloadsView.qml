pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The downloads section: "Все" lists the downloaded titles as folders of
// episodes; "Настройки" holds the offline parameters.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-downloads"
    implicitHeight: column.implicitHeight
    readonly property bool phone: !FormFactor.isDesktop && !FormFactor.isTablet && !FormFactor.isTv

    Column {
        id: column
        width: view.width
        spacing: 8

        SettingsSegmentedChoice {
            objectName: "downloads-tab"
            width: column.width
            label: "Раздел скачанного"
            subtitle: "«Все» показывает список скачанных аниме, «Настройки» — только параметры офлайна."
            options: [{ value: "all", label: qsTr("Все") }, { value: "settings", label: qsTr("Настройки") }]
            value: view.settings.downloadsTab
            onChosen: function(value) { view.settings.setDownloadsTab(value); }
        }

        SettingsCard {
            objectName: "downloads-offline-settings"
            visible: view.settings.downloadsTab === "settings"
            width: column.width
            icon: "tune"
            title: "Настройки офлайна"
            subtitle: "Здесь только параметры скачивания и хранения данных. Список скачанных аниме открыт отдельно в разделе «Все»."
            SettingsGroupBox {
                Item {
                    id: cacheRow
                    objectName: "downloads-player-cache"
                    implicitHeight: view.phone ? cacheTexts.implicitHeight + 14 + clearAll.implicitHeight
                                               : Math.max(cacheTexts.implicitHeight, clearAll.implicitHeight)
                    Column {
                        id: cacheTexts
                        width: view.phone ? cacheRow.width : cacheRow.width - clearAll.width - 12
                        anchors.verticalCenter: view.phone ? undefined : parent.verticalCenter
                        spacing: 4
                        Text {
                            width: parent.width
                            text: qsTr("Офлайн-кеш плеера")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.ExtraBold
                        }
                        Text {
                            objectName: "downloads-player-cache-size"
                            width: parent.width
                            text: view.settings.downloadsSizeText
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                    }
                    Button {
                        id: clearAll
                        objectName: "downloads-clear-all"
                        x: view.phone ? 0 : cacheRow.width - clearAll.width
                        y: view.phone ? cacheTexts.implicitHeight + 14 : (cacheRow.height - clearAll.height) / 2
                        width: view.phone ? cacheRow.width : implicitWidth
                        enabled: view.settings.downloadGroups.length > 0
                        text: qsTr("Очистить всё")
                        // The ink for text on the primary fill, as the style gives it.
                        readonly property color labelColor: clearAll.enabled ? AppColors.primaryForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
                        contentItem: Row {
                            spacing: 8
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "delete_sweep"; size: 20; color: clearAll.labelColor }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: clearAll.text
                                color: clearAll.labelColor
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                        }
                        onClicked: view.settings.clearAllDownloadsFromView()
                    }
                }
                Item { width: 1; height: 16 }
                SettingsSegmentedChoice {
                    objectName: "downloads-quality"
                    label: "Качество скачивания"
                    options: [{ value: "1080", label: "1080p" }, { value: "720", label: "720p" },
                              { value: "480", label: "480p" }, { value: "360", label: "360p" }]
                    value: AppSettings.downloadQuality
                    onChosen: function(value) { AppSettings.downloadQuality = value; }
                }
                Text {
                    text: qsTr("Если выбранного качества нет, приложение возьмёт ближайший доступный вариант.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    bottomPadding: 10
                }
                SettingsSwitchRow {
                    objectName: "downloads-offline-data"
                    switchName: "downloads-offline-data-switch"
                    title: qsTrId("offline_cache")
                    subtitle: "Данные для офлайна сохраняются только у аниме, где скачана хотя бы одна серия."
                    checked: AppSettings.offlineContentCacheEnabled
                    onSwitched: function(value) { AppSettings.offlineContentCacheEnabled = value; }
                }
            }
        }

        SettingsCard {
            objectName: "downloads-titles"
            visible: view.settings.downloadsTab !== "settings"
            width: column.width
            icon: "folder_open"
            title: "Все скачанные аниме"
            subtitle: view.settings.downloadsCardSubtitle
            Column {
                id: titles
                Item {
                    visible: view.settings.downloadsLoading
                    width: titles.width
                    height: visible ? 32 + 36 + 32 : 0
                    BusyIndicator {
                        objectName: "downloads-loading"
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        running: parent.visible
                    }
                }
                Repeater {
                    model: view.settings.downloadsLoading ? [] : view.settings.downloadGroups
                    delegate: SettingsDownloadGroup {
                        required property var modelData
                        width: titles.width
                        settings: view.settings
                        entry: modelData
                    }
                }
                SettingsGroupBox {
                    objectName: "downloads-empty"
                    visible: !view.settings.downloadsLoading && view.settings.downloadGroups.length === 0
                    width: titles.width
                    Column {
                        spacing: 0
                        Item { width: 1; height: 8 }
                        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "download_for_offline"; size: 42; color: AppColors.primaryText }
                        Item { width: 1; height: 12 }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("Скачанных серий пока нет")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.ExtraBold
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("Скачивай серии из вкладки «Серии». Они будут храниться здесь по папкам аниме.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                        Item { width: 1; height: 8 }
                    }
                }
            }
        }
    }
}
