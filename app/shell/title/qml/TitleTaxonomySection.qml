import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// A themes or genres strip of the phone header: a compact chip row on a
// card tinted from the kind's colour into the accent.
Rectangle {
    id: section
    property string key: "genres"
    property string title
    property var items: []
    property color accentColor: "#4A90FF"
    property bool isTheme: false
    readonly property color base: section.isTheme ? (AppColors.dark ? "#43C8E8" : "#087A96")
                                                  : (AppColors.dark ? "#75B8FF" : "#315F9E")
    signal categorySelected(real categoryId, string name)

    objectName: "mobile-anime-hero-taxonomy-" + section.key
    radius: 13
    border.width: 1
    border.color: Qt.alpha(section.base, 0.4)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.tint(AppColors.surface, Qt.alpha(section.base, 0.10)) }
        GradientStop { position: 1; color: Qt.tint(AppColors.surface, Qt.alpha(section.accentColor, 0.06)) }
    }
    clip: true

    TaxonomyChipRow {
        objectName: section.isTheme ? "anime-theme-section" : "anime-genre-section"
        x: 8
        width: section.width - 16
        anchors.verticalCenter: parent.verticalCenter
        kind: section.key
        title: section.title
        chips: section.items
        colour: section.base
        compact: true
        onCategorySelected: (id, name) => section.categorySelected(id, name)
    }
}
