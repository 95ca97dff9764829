pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The home screen's quick settings: extra category tabs, the card layout,
// the hidden sections, China on Главная and the recently viewed block.
Popup {
    id: sheet
    property var availableModes: []
    property string currentMode: "grid2"
    property var categoryOptions: []
    property int maxExtraTabs: 5
    property bool pickerOpen: false
    readonly property HomeSettingsSheetState sheetState: settingsState
    readonly property var modeTexts: ({
        "grid2": [qsTr("Крупные карточки"), qsTr("Больше постер и крупнее текст.")],
        "grid3": [qsTr("3 в ряд"), qsTr("Компактная сетка для текущего экрана.")],
        "grid4": [qsTr("4 в ряд"), qsTr("Оптимально для горизонтального телефона.")],
        "grid6": [qsTr("6 в ряд"), qsTr("Плотная сетка для широкой горизонтали.")],
        "list": [qsTr("Списком"), qsTr("Релизы идут вертикальным списком.")],
        "description": [qsTr("С описанием"), qsTr("Постер слева, данные и описание справа.")]
    })
    readonly property var sections: [
        { key: "home", label: settingsState.keyedText("home_page"), icon: "home", shown: AppSettings.showHomeSectionHome },
        { key: "china", label: qsTr("Китай"), icon: "travel_explore", shown: AppSettings.showHomeSectionChina },
        { key: "user_feed", label: qsTr("Лента"), icon: "feed", shown: AppSettings.showHomeUserFeedTab },
        { key: "news", label: qsTr("Новости"), icon: "article", shown: AppSettings.showHomeSectionNews },
        { key: "announcements", label: qsTr("Анонсы"), icon: "star", shown: AppSettings.showHomeSectionAnnouncements },
        { key: "preview", label: qsTr("Предпоказ"), icon: "visibility", shown: AppSettings.showHomeSectionPreview }
    ]

    objectName: "homeSettingsSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 760) : 760
    height: parent ? parent.height * (parent.width > parent.height ? 0.92 : 0.84) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: Rectangle { color: AppColors.surface; radius: 26 }
    onAboutToShow: {
        settingsState.categoryOptions = sheet.categoryOptions;
        settingsState.maxExtraTabs = sheet.maxExtraTabs;
        settingsState.availableModes = sheet.availableModes.length > 0 ? sheet.availableModes : [sheet.currentMode];
        settingsState.selectedMode = sheet.currentMode;
    }
    onClosed: settingsState.close()

    HomeSettingsSheetState {
        id: settingsState
        view: sheet.parent
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 14

            Row {
                width: parent.width
                spacing: 10
                AppIcon { name: "home"; size: 26; color: AppColors.primary }
                Column {
                    width: parent.width - 140
                    Text { text: settingsState.keyedText("home_page"); color: AppColors.surfaceForeground; font.pixelSize: 18; font.weight: Font.Bold }
                    Text {
                        width: parent.width
                        text: qsTr("Быстрые настройки вкладок и вида релизов.")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Button { text: qsTr("Закрыть"); onClicked: sheet.close() }
            }

            // Extra tabs.
            Text { text: qsTr("Дополнительные вкладки"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: AppTexts.fill(qsTr("Выбери до {count} категорий из раздела «Аниме»."), { count: sheet.maxExtraTabs })
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            Button {
                objectName: "homeSettingsCategorySummary"
                width: parent.width
                text: qsTr("Выбрать категории") + " — " + settingsState.extraTabsSummary + "  "
                      + AppSettings.homeExtraCategoryTabs.length + "/" + sheet.maxExtraTabs
                enabled: sheet.categoryOptions.length > 0
                onClicked: sheet.pickerOpen = !sheet.pickerOpen
            }
            Column {
                width: parent.width
                visible: sheet.pickerOpen
                spacing: 8
                TextField {
                    width: parent.width
                    placeholderText: qsTr("Найти категорию")
                    onTextChanged: settingsState.categoryQuery = text
                }
                Row {
                    spacing: 12
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppTexts.fill(qsTr("Выбрано {current}/{max}"),
                                            { current: AppSettings.homeExtraCategoryTabs.length, max: sheet.maxExtraTabs })
                        color: AppColors.surfaceForeground
                    }
                    Button {
                        objectName: "homeSettingsResetTabs"
                        text: qsTr("Сбросить")
                        enabled: settingsState.canResetExtraTabs
                        onClicked: settingsState.clearExtraTabs()
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: settingsState.shownCategories
                        delegate: Button {
                            id: chip
                            required property var modelData
                            objectName: "home-settings-category-" + chip.modelData.id
                            text: qsTr(chip.modelData.name)
                            icon.name: chip.modelData.chosen ? "check_circle" : "add_circle"
                            highlighted: chip.modelData.chosen
                            onClicked: settingsState.toggleExtraCategoryTab(chip.modelData.id, !chip.modelData.chosen)
                        }
                    }
                }
                Text {
                    visible: settingsState.shownCategories.length === 0
                    text: qsTr("Категории не найдены")
                    color: AppColors.surfaceForegroundVariant
                }
            }

            // Card layouts.
            Text { text: qsTr("Вид карточек"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Показываются только варианты, доступные для текущего экрана и ориентации.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: settingsState.availableModes
                    delegate: RadioButton {
                        id: tile
                        required property string modelData
                        objectName: "home-settings-layout-" + tile.modelData
                        width: Math.max(130, Math.min(220, content.width >= 540 ? (content.width - 20) / 3 : (content.width - 10) / 2))
                        text: sheet.modeTexts[tile.modelData] ? sheet.modeTexts[tile.modelData][0] : tile.modelData
                        checked: settingsState.selectedMode === tile.modelData
                        enabled: !settingsState.applyingMode || checked
                        onClicked: settingsState.selectLayoutFromView(tile.modelData)
                    }
                }
            }

            // Hidden sections.
            Text { text: settingsState.keyedText("hide_home_sections"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
            Text { text: settingsState.keyedText("hide_home_sections_sub"); color: AppColors.surfaceForegroundVariant; font.pixelSize: 13 }
            Grid {
                columns: 2
                columnSpacing: 16
                rowSpacing: 4
                flow: Grid.TopToBottom
                rows: 3
                Repeater {
                    model: sheet.sections
                    delegate: CheckBox {
                        id: sectionRow
                        required property var modelData
                        objectName: "home-settings-hide-" + sectionRow.modelData.key
                        width: (content.width - 16) / 2
                        text: sectionRow.modelData.label + " · " + (sectionRow.modelData.shown ? qsTr("Показано") : qsTr("Скрыто"))
                        checked: !sectionRow.modelData.shown
                        onClicked: {
                            settingsState.setSectionHidden(sectionRow.modelData.key, sectionRow.checked);
                            sectionRow.checked = Qt.binding(() => !sectionRow.modelData.shown);
                        }
                    }
                }
            }

            // China on Главная.
            Text { text: qsTr("Китай на Главной"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
            Text { text: qsTr("Отдельная вкладка «Китай» остаётся настройкой выше."); color: AppColors.surfaceForegroundVariant; font.pixelSize: 13 }
            CheckBox {
                objectName: "homeSettingsMixChina"
                width: parent.width
                text: qsTr("Не скрывать Китай с Главной") + " · " + (AppSettings.mixChinaWithHome ? qsTr("Применено") : qsTr("Выключено"))
                checked: AppSettings.mixChinaWithHome
                onClicked: settingsState.setMixChina(checked)
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Китайские и японские тайтлы будут идти вперемешку в каталоге Главной.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }

            // The recently viewed block.
            Text { text: settingsState.keyedText("show_recently_viewed_home"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.weight: Font.Bold }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: settingsState.keyedText("show_recently_viewed_home_sub")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            Switch {
                objectName: "homeSettingsRecentlyViewed"
                text: qsTr("Показывать блок на главной")
                checked: AppSettings.showRecentlyViewedOnHome
                onToggled: AppSettings.showRecentlyViewedOnHome = checked
            }
            Button {
                anchors.right: parent.right
                text: qsTr("Готово")
                onClicked: sheet.close()
            }
        }
    }
}
