import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The general section: language, the automatic theme and the version with
// the update check; then the launcher icon card.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-general"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)
    readonly property bool compact: view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height)

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.compact, view.formCode, view.width)

        SettingsCard {
            objectName: "settings-general-card"
            icon: "tune"
            title: "Основное"
            subtitle: "Быстрые настройки приложения без лишних блоков."
            SettingsGroupBox {
                SettingsSegmentedChoice {
                    objectName: "settings-language"
                    label: qsTrId("language")
                    options: [{ value: "ru", label: "Русский" }, { value: "uk", label: "Українська" }, { value: "en", label: "English" }]
                    value: AppSettings.localeCode
                    onChosen: function(value) { AppSettings.localeCode = value; }
                }
                SettingsSwitchRow {
                    switchName: "settings-auto-theme"
                    title: qsTrId("auto_theme")
                    subtitle: qsTrId("auto_theme_sub")
                    checked: AppThemeController.autoByTime
                    onSwitched: function(value) { AppThemeController.autoByTime = value; }
                }
                Item {
                    objectName: view.compact ? "settings-version-compact" : "settings-version-wide"
                    implicitHeight: view.compact ? stacked.implicitHeight + 8 : Math.max(versionTexts.implicitHeight, wideButton.implicitHeight) + 12
                    Column {
                        id: stacked
                        visible: view.compact
                        width: parent.width
                        spacing: 8
                        Row {
                            spacing: 12
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "info"; size: 22; color: AppColors.primaryText }
                            Column {
                                Text { objectName: "settings-version-title-compact"; text: qsTrId("version"); textFormat: Text.PlainText; color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.ExtraBold }
                                Text { objectName: "settings-version-value-compact"; text: view.settings.versionRowText; textFormat: Text.PlainText; color: AppColors.surfaceForegroundVariant; font.pixelSize: 13 }
                            }
                        }
                        Button {
                            objectName: "settings-version-check-compact"
                            width: parent.width
                            text: qsTrId("check_updates")
                            onClicked: view.settings.checkForUpdates()
                        }
                    }
                    Row {
                        visible: !view.compact
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 12
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "info"; size: 22; color: AppColors.primaryText }
                        Column {
                            id: versionTexts
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 22 - wideButton.width - 24
                            Text { text: qsTrId("version"); textFormat: Text.PlainText; color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
                            Text {
                                objectName: "settings-version-value"
                                text: view.settings.versionRowText
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }
                        Button {
                            id: wideButton
                            objectName: "settings-version-check"
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            text: qsTrId("check_updates")
                            onClicked: view.settings.checkForUpdates()
                        }
                    }
                }
            }
        }

        SettingsCard {
            objectName: "settings-launcher-icon-card"
            icon: "app_shortcut"
            title: "Иконка приложения"
            subtitle: "Светлый или тёмный значок для лаунчера."
            SettingsGroupBox {
                Text {
                    text: qsTr("Выберите, какой значок будет показываться на рабочем столе и в лаунчере.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
                Item { width: 1; height: 12 }
                Flow {
                    id: tiles
                    spacing: 12
                    readonly property real tileWidth: view.settings.launcherIconTileWidth(tiles.width)
                    SettingsLauncherIconTile {
                        width: tiles.tileWidth
                        variant: "light"
                        title: "Светлая иконка"
                        subtitle: "Основной логотип на светлом фоне"
                        icon: "light_mode"
                        preview: "qrc:/assets/logo/app_icon_light_preview.png"
                        active: view.settings.launcherIconVariant === "light"
                    }
                    SettingsLauncherIconTile {
                        width: tiles.tileWidth
                        variant: "dark"
                        title: "Тёмная иконка"
                        subtitle: "Основной логотип на тёмном фоне"
                        icon: "dark_mode"
                        preview: "qrc:/assets/logo/app_icon_dark_preview.png"
                        active: view.settings.launcherIconVariant === "dark"
                    }
                }
                Item { width: 1; height: 12 }
                Row {
                    spacing: 8
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "info"; size: 18; color: AppColors.surfaceForegroundVariant }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Смена иконки доступна только в Android-сборке.")
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
