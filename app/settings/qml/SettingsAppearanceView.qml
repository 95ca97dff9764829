pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The appearance section: the accent colour, the home page and the title
// page. Every control writes through a setter and shows the stored value.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-appearance"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)
    readonly property bool landscape: view.Window.width > view.Window.height

    readonly property var accents: ["#FF4699DF", "#FF7C5CFF", "#FFE76FAD", "#FF17BEBB", "#FF2FBF71", "#FFFFA62B",
                                    "#FFE05D44", "#FFC4CF19", "#FF9A0B25", "#FFCF198F", "#FF7A581A", "#FFFFBEDB"]
    readonly property var layoutModes: [
        { mode: "grid2", label: "Крупные карточки", icon: "view_agenda" },
        { mode: "grid3", label: "3 в ряд", icon: "grid_view" },
        { mode: "grid4", label: "4 в ряд", icon: "view_comfy" },
        { mode: "grid6", label: "6 в ряд", icon: "apps" },
        { mode: "list", label: "Списком", icon: "format_list_bulleted" },
        { mode: "description", label: "С описанием", icon: "view_sidebar" }
    ]

    component Heading: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 15
        font.weight: Font.ExtraBold
    }
    component Gap: Item { width: 1 }

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                                  view.formCode, view.width)

        SettingsCard {
            objectName: "settings-accent-card"
            icon: "palette"
            title: qsTrId("appearance")
            SettingsGroupBox {
                Heading { objectName: "settings-accent-heading"; text: qsTrId("accent_color") }
                Gap { height: 12 }
                Flow {
                    spacing: 10
                    Repeater {
                        model: view.accents
                        delegate: AbstractButton {
                            id: swatch
                            required property string modelData
                            required property int index
                            readonly property bool selected: Qt.colorEqual(AppThemeController.accentColor, swatch.modelData)
                            objectName: "settings-accent-" + swatch.index
                            width: 42
                            height: 42
                            focusPolicy: Qt.StrongFocus
                            onClicked: {
                                if (!swatch.selected)
                                    AppThemeController.accentColor = swatch.modelData;
                            }
                            background: Rectangle {
                                radius: 21
                                color: swatch.modelData
                                border.width: swatch.selected ? 3 : (swatch.visualFocus ? 2 : 0)
                                border.color: AppColors.surfaceForeground
                                Behavior on border.width { NumberAnimation { duration: 180 } }
                            }
                            contentItem: AppIcon {
                                name: "check"
                                size: 20
                                color: "white"
                                opacity: swatch.selected ? 1 : 0
                                Behavior on opacity { NumberAnimation { duration: 180 } }
                            }
                        }
                    }
                }
                Gap { height: 4 }
            }
        }

        SettingsCard {
            objectName: "settings-home-card"
            icon: "home"
            title: qsTrId("home_page")
            subtitle: "Выбери, как будут выглядеть релизы на главной."
            SettingsGroupBox {
                Flow {
                    objectName: "settings-layout-modes"
                    spacing: 10
                    Repeater {
                        model: view.layoutModes
                        delegate: Button {
                            id: chip
                            required property var modelData
                            objectName: "settings-layout-mode-" + chip.modelData.mode
                            visible: chip.modelData.mode !== "description" || FormFactor.isDesktop
                            checkable: true
                            checked: AppSettings.homeLayoutMode === chip.modelData.mode
                            // The app's buttons are filled unless flat: only the chosen chip is.
                            flat: !checked
                            text: qsTr(chip.modelData.label)
                            contentItem: Row {
                                spacing: 6
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.modelData.icon
                                    size: 18
                                    color: chip.checked ? "white" : AppColors.primaryText
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.text
                                    textFormat: Text.PlainText
                                    color: chip.checked ? "white" : AppColors.primaryText
                                    font: chip.font
                                }
                            }
                            onClicked: {
                                chip.checked = Qt.binding(function() { return AppSettings.homeLayoutMode === chip.modelData.mode; });
                                AppSettings.homeLayoutMode = chip.modelData.mode;
                            }
                        }
                    }
                }
                Gap { height: 12 }
                SettingsLayoutPreview { settings: view.settings; mode: AppSettings.homeLayoutMode }
                Gap { height: 16 }
                SettingsSwitchRow {
                    switchName: "settings-recently-viewed"
                    title: qsTrId("show_recently_viewed_home")
                    subtitle: qsTrId("show_recently_viewed_home_sub")
                    checked: AppSettings.showRecentlyViewedOnHome
                    onSwitched: function(value) { AppSettings.showRecentlyViewedOnHome = value; }
                }
                Gap { height: 12 }
                SettingsChinaMixTile { settings: view.settings }
                Item { height: 22; Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: AppColors.outlineVariant } }
                Heading { objectName: "settings-hide-heading"; text: qsTrId("hide_home_sections") }
                SettingsHideSwitch {
                    switchName: "settings-hide-home"
                    label: qsTrId("home_page")
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeSectionHome
                    onSwitched: function(hide) { AppSettings.showHomeSectionHome = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-china"
                    label: "Китай"
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeSectionChina
                    onSwitched: function(hide) { AppSettings.showHomeSectionChina = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-feed"
                    label: "Лента"
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeUserFeedTab
                    onSwitched: function(hide) { AppSettings.showHomeUserFeedTab = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-news"
                    label: "Новости"
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeSectionNews
                    onSwitched: function(hide) { AppSettings.showHomeSectionNews = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-announcements"
                    label: "Анонсы"
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeSectionAnnouncements
                    onSwitched: function(hide) { AppSettings.showHomeSectionAnnouncements = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-preview"
                    label: "Предпоказ"
                    landscape: view.landscape
                    hidden: !AppSettings.showHomeSectionPreview
                    onSwitched: function(hide) { AppSettings.showHomeSectionPreview = !hide; }
                }
                SettingsExtraTabsBlock { settings: view.settings }
            }
        }

        SettingsCard {
            objectName: "settings-title-page-card"
            icon: "movie"
            title: qsTrId("anime_page")
            SettingsGroupBox {
                SettingsHideSwitch {
                    switchName: "settings-hide-description"
                    label: qsTrId("anime_block_description")
                    landscape: view.landscape
                    hidden: !AppSettings.showAnimeDescriptionBlock
                    onSwitched: function(hide) { AppSettings.showAnimeDescriptionBlock = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-characters"
                    label: qsTrId("anime_block_characters")
                    landscape: view.landscape
                    hidden: !AppSettings.showAnimeCharactersBlock
                    onSwitched: function(hide) { AppSettings.showAnimeCharactersBlock = !hide; }
                }
                SettingsHideSwitch {
                    switchName: "settings-hide-screenshots"
                    label: qsTrId("anime_block_screenshots")
                    landscape: view.landscape
                    hidden: !AppSettings.showAnimeScreenshotsBlock
                    onSwitched: function(hide) { AppSettings.showAnimeScreenshotsBlock = !hide; }
                }
            }
        }
    }
}
