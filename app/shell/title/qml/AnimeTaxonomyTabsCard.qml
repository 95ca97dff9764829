import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// Themes and genres in one card under two tabs; each row keeps its own
// scroll offset across switches.
Rectangle {
    id: card
    objectName: "anime-category-tabs"
    property var themes: []
    property var genres: []
    property color themeColor: "#43C8E8"
    property color genreColor: "#9D7BFF"
    property color background: AppColors.card
    property bool compact: false
    property real textScale: 1
    property bool phone: false
    property bool _showGenres: false
    signal categorySelected(real categoryId, string name)

    readonly property color accentColor: card._showGenres ? card.genreColor : card.themeColor
    readonly property var activeRow: card._showGenres ? genreRow : themeRow
    readonly property var flags: card.activeRow.flags
    readonly property string activePrefix: card._showGenres ? "anime-genre-carousel" : "anime-theme-carousel"
    readonly property real pad: card.compact ? 8 : 10

    function _selectTab(genres) {
        card._showGenres = genres;
    }

    implicitHeight: column.implicitHeight + 2 * card.pad
    radius: card.compact ? 15 : 18
    color: card.background
    border.width: 1
    border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.3 : 0.24)

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: card.compact ? 8 : 10

        Row {
            width: column.width
            spacing: 8
            Rectangle {
                id: tabBar
                width: column.width - (!card.phone && card.flags.hasOverflow ? controls.width + 8 : 0)
                height: (card.compact ? 36 : 40) + Math.min(Math.max(card.textScale - 1, 0), 1) * 12
                radius: 13
                color: Qt.alpha(AppColors.surfaceForeground, AppColors.dark ? 0.06 : 0.04)
                Row {
                    x: 3
                    y: 3
                    spacing: 4
                    AnimeTaxonomyTab {
                        objectName: "anime-category-tab-themes"
                        width: (tabBar.width - 6 - 4) / 2
                        height: tabBar.height - 6
                        label: qsTr("Темы")
                        iconName: "theater_comedy"
                        accentColor: card.themeColor
                        selected: !card._showGenres
                        compact: card.compact
                        onClicked: card._selectTab(false)
                    }
                    AnimeTaxonomyTab {
                        objectName: "anime-category-tab-genres"
                        width: (tabBar.width - 6 - 4) / 2
                        height: tabBar.height - 6
                        label: qsTr("Жанры")
                        iconName: "auto_awesome"
                        accentColor: card.genreColor
                        selected: card._showGenres
                        compact: card.compact
                        onClicked: card._selectTab(true)
                    }
                }
            }
            Row {
                id: controls
                objectName: card.activePrefix + "-controls"
                visible: !card.phone && card.flags.hasOverflow
                spacing: card.compact ? 4 : 5
                anchors.verticalCenter: tabBar.verticalCenter
                CarouselArrowButton {
                    objectName: card.activePrefix + "-back"
                    forward: false
                    accentColor: card.accentColor
                    compact: card.compact
                    canScroll: card.flags.canScrollBack
                    onClicked: card.activeRow.scrollBy(-1)
                }
                CarouselArrowButton {
                    objectName: card.activePrefix + "-forward"
                    forward: true
                    accentColor: card.accentColor
                    compact: card.compact
                    canScroll: card.flags.canScrollForward
                    onClicked: card.activeRow.scrollBy(1)
                }
            }
        }
        Item {
            objectName: card._showGenres ? "anime-genre-section" : "anime-theme-section"
            width: column.width
            height: themeRow.implicitHeight
            // Both rows stay built so that each keeps its offset.
            AnimeTaxonomyCarousel {
                id: themeRow
                anchors.fill: parent
                visible: !card._showGenres
                keyPrefix: visible ? "anime-theme-carousel" : ""
                items: card.themes
                accentColor: card.themeColor
                compact: card.compact
                textScale: card.textScale
                onCategorySelected: (categoryId, name) => card.categorySelected(categoryId, name)
            }
            AnimeTaxonomyCarousel {
                id: genreRow
                anchors.fill: parent
                visible: card._showGenres
                keyPrefix: visible ? "anime-genre-carousel" : ""
                items: card.genres
                accentColor: card.genreColor
                compact: card.compact
                textScale: card.textScale
                onCategorySelected: (categoryId, name) => card.categorySelected(categoryId, name)
            }
        }
    }
}
