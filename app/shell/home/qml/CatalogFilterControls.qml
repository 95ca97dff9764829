pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// What the rail and the filter sheet both hold, top to bottom: the excluded
// categories, themes and genres, the years and the rating, the sort and its
// direction. Every edit goes to the editor at once.
Column {
    id: controls
    property CatalogFilterEditor editor: null
    // The sheet's larger tiles.
    property bool sheet: false

    spacing: 12

    FilterPickerTile {
        objectName: "filterGroupExcluded"
        width: controls.width
        sheet: controls.sheet
        title: "Категории (исключить)"
        summary: controls.editor ? controls.editor.excludedSummary : ""
        tapAction: () => controls.editor.pick("excluded")
    }
    Row {
        width: controls.width
        spacing: 10
        FilterPickerTile {
            objectName: "filterGroupThemes"
            width: (controls.width - 10) / 2
            sheet: controls.sheet
            compact: true
            title: "Темы"
            summary: controls.editor ? controls.editor.themesSummary : ""
            tapAction: () => controls.editor.pick("themes")
        }
        FilterPickerTile {
            objectName: "filterGroupGenres"
            width: (controls.width - 10) / 2
            sheet: controls.sheet
            compact: true
            title: "Жанры"
            summary: controls.editor ? controls.editor.genresSummary : ""
            tapAction: () => controls.editor.pick("genres")
        }
    }
    // The years, the rating and the sort: loose in the rail, on a card of
    // their own in the sheet.
    Rectangle {
        objectName: "filterRangesCard"
        width: controls.width
        height: rangesColumn.implicitHeight
        radius: 22
        color: controls.sheet ? AppColors.card : "transparent"
        border.width: controls.sheet ? 1 : 0
        border.color: AppColors.outlineVariant
        Column {
            id: rangesColumn
            readonly property real inset: controls.sheet ? 14 : 0
            x: rangesColumn.inset
            width: controls.width - 2 * rangesColumn.inset
            topPadding: rangesColumn.inset
            bottomPadding: rangesColumn.inset
            spacing: controls.spacing
            FilterRangeCard {
                objectName: "filterYears"
                width: rangesColumn.width
                title: "Годы"
                from: 1950
                to: 2026
                steps: 38
                first: controls.editor ? controls.editor.yearStart : 1950
                second: controls.editor ? controls.editor.yearEnd : 2026
                fromText: controls.editor ? controls.editor.yearFromText : ""
                toText: controls.editor ? controls.editor.yearToText : ""
                firstLabel: controls.editor ? String(Math.round(controls.editor.yearStart)) : ""
                secondLabel: controls.editor ? String(Math.round(controls.editor.yearEnd)) : ""
                onMoved: (a, b) => controls.editor.setYears(a, b)
            }
            FilterRangeCard {
                objectName: "filterRating"
                width: rangesColumn.width
                title: "Рейтинг"
                from: 0
                to: 10
                steps: 10
                first: controls.editor ? controls.editor.ratingStart : 0
                second: controls.editor ? controls.editor.ratingEnd : 10
                fromText: controls.editor ? controls.editor.ratingFromText : ""
                toText: controls.editor ? controls.editor.ratingToText : ""
                firstLabel: controls.editor ? controls.editor.ratingStart.toFixed(1) : ""
                secondLabel: controls.editor ? controls.editor.ratingEnd.toFixed(1) : ""
                onMoved: (a, b) => controls.editor.setRating(a, b)
            }
            Text {
                text: qsTr("Сортировка")
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.ExtraBold
            }
            ComboBox {
                id: sortBox
                objectName: "filterSort"
                width: rangesColumn.width
                model: controls.editor ? controls.editor.sortOptions : []
                textRole: "label"
                valueRole: "key"
                currentIndex: {
                    const options = controls.editor ? controls.editor.sortOptions : [];
                    for (let i = 0; i < options.length; ++i) {
                        if (options[i].key === (controls.editor ? controls.editor.sort : ""))
                            return i;
                    }
                    return -1;
                }
                onActivated: index => {
                    if (controls.editor && index >= 0)
                        controls.editor.setSort(controls.editor.sortOptions[index].key);
                }
                // In the theme's colours, as the cards around it.
                contentItem: Text {
                    leftPadding: 14
                    rightPadding: sortBox.indicator ? sortBox.indicator.width + 8 : 8
                    verticalAlignment: Text.AlignVCenter
                    text: sortBox.displayText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    implicitHeight: 44
                    radius: 14
                    color: AppColors.inputFill
                    border.width: 1
                    border.color: sortBox.activeFocus ? AppColors.primary : AppColors.outlineVariant
                }
            }
            Row {
                width: rangesColumn.width
                spacing: 10
                SortDirectionChip {
                    objectName: "filterOrderDesc"
                    width: (rangesColumn.width - 10) / 2
                    label: "По убыванию"
                    selected: controls.editor !== null && controls.editor.order === "DESC"
                    tapAction: () => controls.editor.setOrder("DESC")
                }
                SortDirectionChip {
                    objectName: "filterOrderAsc"
                    width: (rangesColumn.width - 10) / 2
                    label: "По возрастанию"
                    selected: controls.editor !== null && controls.editor.order === "ASC"
                    tapAction: () => controls.editor.setOrder("ASC")
                }
            }
        }
    }
}
