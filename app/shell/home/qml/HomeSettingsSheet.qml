pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
    // The share of the window's height the sheet takes: it opens at 92 % in
    // landscape and 84 % in portrait and is dragged between 45 and 96 %;
    // dragged well below that it closes.
    property real extent: 0.84
    property real dragStartExtent: 0.84
    function dragExtentTo(raw) {
        sheet.extent = Math.max(0.45, Math.min(0.96, raw));
    }
    function endExtentDrag(raw) {
        if (raw < 0.45 - 0.1)
            sheet.close();
    }
    height: parent ? parent.height * sheet.extent : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: SheetGround {
        sheetPopup: sheet
        radius: 26
    }
    onAboutToShow: {
        // Each showing starts with the picker folded and unfiltered: the
        // sheet is one item shown again and again.
        sheet.pickerOpen = false;
        categorySearch.text = "";
        sheet.extent = sheet.parent && sheet.parent.width > sheet.parent.height ? 0.92 : 0.84;
        settingsState.open();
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

    readonly property bool landscape: sheet.parent !== null && sheet.parent.width > sheet.parent.height
    readonly property bool narrowLandscape: sheet.landscape && sheet.parent !== null && sheet.parent.width < 560

    component SectionCard: Rectangle {
        id: card
        property string icon
        property string title
        property string subtitle
        default property alias body: holder.data
        width: content.width
        implicitHeight: cardColumn.implicitHeight + 28
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)
        Column {
            id: cardColumn
            x: 14
            y: 14
            width: card.width - 28
            spacing: 10
            Row {
                width: parent.width
                spacing: 10
                Rectangle {
                    width: 36
                    height: 36
                    radius: 12
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
                    AppIcon { anchors.centerIn: parent; name: card.icon; size: 20; color: AppColors.primaryText }
                }
                Column {
                    width: parent.width - 46
                    Text {
                        width: parent.width
                        text: card.title
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: card.subtitle
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
            Item {
                id: holder
                width: parent.width
                implicitHeight: childrenRect.height
                height: implicitHeight
            }
        }
    }
    // "Скрыто" / "Показано", "Применено" / "Выключено": a sign, with its text
    // where there is room.
    component StatusPill: Rectangle {
        id: pill
        property bool on: false
        property string shownOnText
        property string shownOffText
        property bool withText: true
        implicitWidth: pillRow.implicitWidth + 14
        implicitHeight: 22
        radius: 11
        color: pill.on ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14) : AppColors.surfaceNeutral
        Behavior on color { ColorAnimation { duration: 180 } }
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 3
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: pill.on ? "check" : "remove"
                size: 14
                color: pill.on ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.withText
                text: pill.on ? pill.shownOnText : pill.shownOffText
                color: pill.on ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }

    // The drag handle, with room around it to grab; outside the scrolling
    // content, so a drag on it moves the sheet.
    Item {
        objectName: "homeSettingsDragHandle"
        width: parent.width
        height: 13
        Rectangle {
            anchors.centerIn: parent
            width: 44
            height: 5
            radius: 2.5
            color: AppColors.outlineVariant
        }
        MouseArea {
            id: extentDrag
            anchors.fill: parent
            preventStealing: true
            cursorShape: Qt.SizeVerCursor
            // In the window's coordinates (the handle itself moves with the
            // sheet), from where the press was.
            property real startY: 0
            property real lastRaw: 1
            function rawAt(mouse) {
                const y = extentDrag.mapToItem(null, mouse.x, mouse.y).y;
                return sheet.dragStartExtent - (y - extentDrag.startY) / Math.max(1, sheet.parent ? sheet.parent.height : 1);
            }
            onPressed: mouse => {
                extentDrag.startY = extentDrag.mapToItem(null, mouse.x, mouse.y).y;
                sheet.dragStartExtent = sheet.extent;
                extentDrag.lastRaw = sheet.extent;
            }
            onPositionChanged: mouse => {
                extentDrag.lastRaw = extentDrag.rawAt(mouse);
                sheet.dragExtentTo(extentDrag.lastRaw);
            }
            onReleased: sheet.endExtentDrag(extentDrag.lastRaw)
        }
    }
    Flickable {
        anchors.fill: parent
        anchors.topMargin: 13 + 14
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 14

            Row {
                width: parent.width
                spacing: 10
                AppIcon { name: "home"; size: 26; color: AppColors.primaryText }
                Column {
                    width: parent.width - 36 - closeButton.width - 10
                    Text { text: settingsState.keyedText("home_page"); color: AppColors.surfaceForeground; font.pixelSize: 18; font.weight: Font.Bold }
                    Text {
                        width: parent.width
                        text: qsTr("Быстрые настройки вкладок и вида релизов.")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Button {
                    id: closeButton
                    flat: true
                    icon.name: "close"
                    text: qsTr("Закрыть")
                    onClicked: sheet.close()
                }
            }

            SectionCard {
                icon: "add_to_home_screen"
                title: qsTr("Дополнительные вкладки")
                subtitle: AppTexts.fill(qsTr("Выбери до {count} категорий из раздела «Аниме»."), { count: sheet.maxExtraTabs })
                Column {
                    width: parent.width
                    spacing: 10
                    Button {
                        id: summaryButton
                        objectName: "homeSettingsCategorySummary"
                        width: parent.width
                        enabled: sheet.categoryOptions.length > 0
                        onClicked: sheet.pickerOpen = !sheet.pickerOpen
                        background: Rectangle {
                            radius: 16
                            color: sheet.pickerOpen ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.1)
                                                    : AppColors.surface
                            border.width: 1
                            border.color: AppColors.outlineVariant
                            Behavior on color { ColorAnimation { duration: 180 } }
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            AppIcon { Layout.alignment: Qt.AlignVCenter; name: "category"; size: 20; color: AppColors.primaryText }
                            Column {
                                Layout.alignment: Qt.AlignVCenter
                                Layout.fillWidth: true
                                Text {
                                    text: qsTr("Выбрать категории")
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                }
                                Text {
                                    objectName: "homeSettingsCategorySummaryText"
                                    width: parent.width
                                    text: settingsState.extraTabsSummary
                                    color: AppColors.surfaceForegroundVariant
                                    font.pixelSize: 12
                                    elide: Text.ElideRight
                                }
                            }
                            Rectangle {
                                Layout.alignment: Qt.AlignVCenter
                                implicitWidth: children[0].implicitWidth + 14
                                implicitHeight: 22
                                radius: 11
                                color: AppColors.surfaceNeutral
                                Text {
                                    anchors.centerIn: parent
                                    text: AppSettings.homeExtraCategoryTabs.length + "/" + sheet.maxExtraTabs
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                            AppIcon {
                                Layout.alignment: Qt.AlignVCenter
                                name: "expand_more"
                                size: 22
                                color: AppColors.surfaceForegroundVariant
                                rotation: sheet.pickerOpen ? 180 : 0
                                Behavior on rotation { NumberAnimation { duration: 180 } }
                            }
                        }
                    }
                    Column {
                        objectName: "homeSettingsCategoryPicker"
                        width: parent.width
                        visible: sheet.pickerOpen
                        opacity: sheet.pickerOpen ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 180 } }
                        spacing: 8
                        TextField {
                            id: categorySearch
                            objectName: "homeSettingsCategorySearch"
                            width: parent.width
                            leftPadding: 38
                            placeholderText: qsTr("Найти категорию")
                            onTextChanged: settingsState.categoryQuery = text
                            AppIcon {
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                name: "search"
                                size: 20
                                color: AppColors.surfaceForegroundVariant
                            }
                        }
                        Item {
                            width: parent.width
                            height: resetButton.implicitHeight
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: AppTexts.fill(qsTr("Выбрано {current}/{max}"),
                                                    { current: AppSettings.homeExtraCategoryTabs.length, max: sheet.maxExtraTabs })
                                color: AppColors.surfaceForeground
                            }
                            Button {
                                id: resetButton
                                objectName: "homeSettingsResetTabs"
                                anchors.right: parent.right
                                flat: true
                                icon.name: "restart_alt"
                                text: qsTr("Сбросить")
                                enabled: settingsState.canResetExtraTabs
                                onClicked: settingsState.clearExtraTabs()
                            }
                        }
                        GridView {
                            id: chips
                            readonly property int columns: sheet.landscape ? 3 : 2
                            readonly property real rowHeight: sheet.landscape ? 58 : 60
                            readonly property int rows: Math.ceil(settingsState.shownCategories.length / chips.columns)
                            width: parent.width
                            height: Math.min(sheet.landscape ? 250 : 340,
                                             chips.rows * chips.rowHeight + 8 * Math.max(0, chips.rows - 1) + 20)
                            visible: settingsState.shownCategories.length > 0
                            clip: true
                            cellWidth: width / chips.columns
                            cellHeight: chips.rowHeight + 8
                            model: settingsState.shownCategories
                            delegate: Button {
                                id: chip
                                required property var modelData
                                objectName: "home-settings-category-" + chip.modelData.id
                                width: chips.cellWidth - 8
                                height: chips.rowHeight
                                highlighted: chip.modelData.chosen
                                onClicked: settingsState.toggleExtraCategoryTab(chip.modelData.id, !chip.modelData.chosen)
                                contentItem: Row {
                                    spacing: 8
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: chip.modelData.chosen ? "check_circle" : "add_circle"
                                        size: 20
                                        color: chip.modelData.chosen ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: chip.availableWidth - 28
                                        text: qsTr(chip.modelData.name)
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: 13
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                                background: Rectangle {
                                    radius: 14
                                    color: chip.modelData.chosen
                                           ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                                           : AppColors.surface
                                    border.width: 1
                                    border.color: chip.modelData.chosen ? AppColors.primary : AppColors.outlineVariant
                                    Behavior on color { ColorAnimation { duration: 160 } }
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            visible: settingsState.shownCategories.length === 0
                            text: sheet.categoryOptions.length > 0
                                  ? qsTr("Категории не найдены")
                                  : qsTr("Категории пока не загрузились. Открой настройки ещё раз после обновления каталога.")
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
            }

            SectionCard {
                icon: "dashboard"
                title: qsTr("Вид карточек")
                subtitle: qsTr("Показываются только варианты, доступные для текущего экрана и ориентации.")
                Flow {
                    id: tiles
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: settingsState.availableModes
                        delegate: RadioButton {
                            id: tile
                            required property string modelData
                            objectName: "home-settings-layout-" + tile.modelData
                            width: Math.max(130, Math.min(220, tiles.width >= 540 ? (tiles.width - 20) / 3 : (tiles.width - 10) / 2))
                            height: 118
                            checked: settingsState.selectedMode === tile.modelData
                            enabled: !settingsState.applyingMode || checked
                            onClicked: settingsState.selectLayoutFromView(tile.modelData)
                            indicator: Item {}
                            background: Rectangle {
                                radius: 18
                                color: tile.checked ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
                                                    : AppColors.surface
                                border.width: tile.checked ? 2 : 1
                                border.color: tile.checked ? AppColors.primary : AppColors.outlineVariant
                                Behavior on color { ColorAnimation { duration: 180 } }
                            }
                            contentItem: Column {
                                spacing: 4
                                Item {
                                    width: parent.width
                                    height: 28
                                    // At its own size: a smaller box cut the wider glyphs.
                                    AnimeLayoutModeGlyph {
                                        objectName: "home-settings-layout-glyph-" + tile.modelData
                                        anchors.verticalCenter: parent.verticalCenter
                                        mode: tile.modelData
                                        color: tile.checked ? AppColors.primary : AppColors.surfaceForeground
                                        size: 16
                                    }
                                    AppIcon {
                                        anchors.right: parent.right
                                        name: tile.checked ? "radio_button_checked" : "radio_button_unchecked"
                                        size: 20
                                        color: tile.checked ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                    }
                                }
                                Text {
                                    width: parent.width
                                    text: sheet.modeTexts[tile.modelData] ? sheet.modeTexts[tile.modelData][0] : tile.modelData
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    text: sheet.modeTexts[tile.modelData] ? sheet.modeTexts[tile.modelData][1] : ""
                                    color: AppColors.surfaceForegroundVariant
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }

            SectionCard {
                icon: "visibility_off"
                title: settingsState.keyedText("hide_home_sections")
                subtitle: settingsState.keyedText("hide_home_sections_sub")
                Grid {
                    id: sectionGrid
                    width: parent.width
                    columns: 2
                    columnSpacing: 17
                    rowSpacing: 4
                    flow: Grid.TopToBottom
                    rows: 3
                    Repeater {
                        model: sheet.sections
                        delegate: CheckBox {
                            id: sectionRow
                            required property var modelData
                            objectName: "home-settings-hide-" + sectionRow.modelData.key
                            width: (sectionGrid.width - 17) / 2
                            // With a text the style places the box on the left.
                            text: sectionRow.modelData.label
                            checked: !sectionRow.modelData.shown
                            onClicked: {
                                settingsState.setSectionHidden(sectionRow.modelData.key, sectionRow.checked);
                                sectionRow.checked = Qt.binding(() => !sectionRow.modelData.shown);
                            }
                            contentItem: RowLayout {
                                spacing: 6
                                Item { implicitWidth: sectionRow.indicator.width }
                                AppIcon {
                                    Layout.alignment: Qt.AlignVCenter
                                    name: sectionRow.modelData.icon
                                    size: 18
                                    color: AppColors.surfaceForegroundVariant
                                }
                                Text {
                                    Layout.alignment: Qt.AlignVCenter
                                    Layout.fillWidth: true
                                    text: sectionRow.modelData.label
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                }
                                StatusPill {
                                    Layout.alignment: Qt.AlignVCenter
                                    visible: !sheet.narrowLandscape
                                    on: !sectionRow.modelData.shown
                                    shownOnText: qsTr("Скрыто")
                                    shownOffText: qsTr("Показано")
                                    withText: sheet.landscape
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    x: (parent.width - 1) / 2
                    width: 1
                    height: sectionGrid.height
                    color: AppColors.outlineVariant
                }
            }

            SectionCard {
                icon: "auto_awesome"
                title: qsTr("Китай на Главной")
                subtitle: qsTr("Отдельная вкладка «Китай» остаётся настройкой выше.")
                CheckBox {
                    id: mixChina
                    objectName: "homeSettingsMixChina"
                    width: parent.width
                    text: qsTr("Не скрывать Китай с Главной")
                    checked: AppSettings.mixChinaWithHome
                    onClicked: settingsState.setMixChina(checked)
                    contentItem: RowLayout {
                        spacing: 8
                        Item { implicitWidth: mixChina.indicator.width }
                        AppIcon {
                            Layout.alignment: Qt.AlignVCenter
                            name: "travel_explore"
                            size: 16
                            color: AppColors.primaryText
                        }
                        Column {
                            Layout.alignment: Qt.AlignVCenter
                            Layout.fillWidth: true
                            Text {
                                width: parent.width
                                text: qsTr("Не скрывать Китай с Главной")
                                color: AppColors.surfaceForeground
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: qsTr("Китайские и японские тайтлы будут идти вперемешку в каталоге Главной.")
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 12
                            }
                        }
                        StatusPill {
                            Layout.alignment: Qt.AlignVCenter
                            on: AppSettings.mixChinaWithHome
                            shownOnText: qsTr("Применено")
                            shownOffText: qsTr("Выключено")
                        }
                    }
                }
            }

            SectionCard {
                icon: "history"
                title: settingsState.keyedText("show_recently_viewed_home")
                subtitle: settingsState.keyedText("show_recently_viewed_home_sub")
                Switch {
                    objectName: "homeSettingsRecentlyViewed"
                    text: qsTr("Показывать блок на главной")
                    checked: AppSettings.showRecentlyViewedOnHome
                    onToggled: AppSettings.showRecentlyViewedOnHome = checked
                }
            }
            Button {
                anchors.right: parent.right
                icon.name: "check"
                text: qsTr("Готово")
                highlighted: true
                onClicked: sheet.close()
            }
        }
    }
}
