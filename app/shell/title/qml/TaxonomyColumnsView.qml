import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The theme row and the genre row side by side, or the one there is.
Rectangle {
    id: columns
    objectName: "mobile-anime-taxonomy-columns"
    property var themes: []
    property var genres: []
    property color themeColour: AppColors.dark ? "#43C8E8" : "#087A96"
    property color genreColour: AppColors.dark ? "#75B8FF" : "#315F9E"
    property color backgroundColour: AppColors.surface
    readonly property bool both: columns.themes.length > 0 && columns.genres.length > 0
    signal categorySelected(real categoryId, string name)

    radius: 13
    color: Qt.alpha(columns.backgroundColour, 0.34)
    // The rows, and with both the divider of 68 and its margins.
    implicitHeight: Math.max(themeRow.visible ? themeRow.implicitHeight : 0, genreRow.visible ? genreRow.implicitHeight : 0,
                             columns.both ? 68 + 12 - 4 : 0) + 4

    readonly property real partWidth: columns.both ? (columns.width - 8 - 13) / 2 : columns.width - 8
    TaxonomyChipRow {
        id: themeRow
        objectName: "anime-theme-section"
        visible: columns.themes.length > 0
        x: 4
        y: 2
        width: columns.partWidth
        kind: "themes"
        title: qsTr("Темы")
        chips: columns.themes
        colour: columns.themeColour
        onCategorySelected: (id, name) => columns.categorySelected(id, name)
    }
    Rectangle {
        visible: columns.both
        x: 4 + columns.partWidth + 6
        y: 2 + 6
        width: 1
        height: 68
        color: Qt.alpha(AppColors.outlineVariant, 0.58)
    }
    TaxonomyChipRow {
        id: genreRow
        objectName: "anime-genre-section"
        visible: !columns.both ? columns.themes.length === 0 : true
        x: columns.both ? 4 + columns.partWidth + 13 : 4
        y: 2
        width: columns.partWidth
        kind: "genres"
        title: qsTr("Жанры")
        chips: columns.genres
        colour: columns.genreColour
        onCategorySelected: (id, name) => columns.categorySelected(id, name)
    }
}
