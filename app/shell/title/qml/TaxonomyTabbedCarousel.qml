pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Themes and genres in one carousel with a switch between the two.
Column {
    id: tabbed
    objectName: "anime-taxonomy-tabbed-carousel"
    property var themes: []
    property var genres: []
    property color themeColor: "#43C8E8"
    property color genreColor: "#9D7BFF"
    property color innerBackground: "transparent"
    property bool compact: false
    property int selected: 0
    signal categorySelected(real categoryId, string name)

    spacing: 8

    Row {
        spacing: 8
        Repeater {
            model: [qsTr("Темы"), qsTr("Жанры")]
            delegate: AbstractButton {
                id: tabButton
                required property string modelData
                required property int index
                objectName: "anime-taxonomy-tab-" + tabButton.index
                implicitHeight: 30
                implicitWidth: tabButton.contentItem.implicitWidth + 24
                onClicked: tabbed.selected = tabButton.index
                readonly property color kindColor: tabButton.index === 0 ? tabbed.themeColor : tabbed.genreColor
                background: Rectangle {
                    radius: 15
                    color: tabbed.selected === tabButton.index ? Qt.alpha(tabButton.kindColor, 0.2) : "transparent"
                    border.width: 1
                    border.color: Qt.alpha(tabButton.kindColor, 0.5)
                }
                contentItem: Text {
                    text: tabButton.modelData
                    color: tabButton.kindColor
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
    TaxonomyCarousel {
        width: tabbed.width
        // Keyed only while shown: the panel keeps its other arrangements hidden.
        sectionKey: !tabbed.visible ? "" : (tabbed.selected === 0 ? "anime-theme-section" : "anime-genre-section")
        carouselId: !tabbed.visible ? "" : (tabbed.selected === 0 ? "anime-theme-carousel" : "anime-genre-carousel")
        title: tabbed.selected === 0 ? qsTr("Темы") : qsTr("Жанры")
        icon: tabbed.selected === 0 ? "theater_comedy" : "auto_awesome"
        items: tabbed.selected === 0 ? tabbed.themes : tabbed.genres
        kindColor: tabbed.selected === 0 ? tabbed.themeColor : tabbed.genreColor
        innerBackground: tabbed.innerBackground
        compact: tabbed.compact
        onCategorySelected: (categoryId, name) => tabbed.categorySelected(categoryId, name)
    }
}
