import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// One row per grouped search section: the heading with its accent bar and
// count pill, then the section's titles side by side, then a gap of 18.
Column {
    id: list
    property var sections: []
    property real cardWidth: 132
    property real rowHeight: 248
    // A card as tall as a 3-column grid card of its width; the row leaves
    // room below it.
    property real cardHeight: 236
    signal opened(var animeId)

    Repeater {
        // A section whose titles change keeps its row, and the row its scroll place.
        model: InPlaceListModel { values: list.sections }
        Column {
            id: sectionRow
            required property var modelData
            readonly property HomeSearchSections host: sectionRow.parent as HomeSearchSections
            width: sectionRow.host !== null ? sectionRow.host.width : 0

            Item {
                width: sectionRow.width
                height: 36
                Rectangle {
                    id: accent
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 4
                    height: 18
                    radius: 2
                    color: AppColors.primary
                }
                Text {
                    id: heading
                    objectName: "homeSearchSectionHeading"
                    x: accent.x + 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(heading.implicitWidth, sectionRow.width - pill.width - 60)
                    text: sectionRow.modelData.heading
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: pill
                    objectName: "homeSearchSectionPill"
                    x: heading.x + heading.width + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillText.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: AppColors.secondaryContainer
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: sectionRow.modelData.pill
                        color: AppColors.surfaceForeground
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
            }
            ListView {
                id: cards
                objectName: "homeSearchSectionCards"
                width: sectionRow.width
                height: sectionRow.host !== null ? sectionRow.host.rowHeight : 0
                orientation: ListView.Horizontal
                spacing: 12
                leftMargin: 16
                rightMargin: 16
                clip: true
                model: InPlaceListModel { values: sectionRow.modelData.items }
                delegate: AnimeCard {
                    id: searchCard
                    required property var modelData
                    readonly property HomeSearchSections host: searchCard.ListView.view.parent.parent as HomeSearchSections
                    anime: searchCard.modelData
                    grid: true
                    columns: 3
                    cellWidth: searchCard.host !== null ? searchCard.host.cardWidth : 0
                    width: searchCard.host !== null ? searchCard.host.cardWidth : 0
                    height: searchCard.host !== null ? Math.min(searchCard.host.cardHeight, searchCard.host.rowHeight) : 0
                    onTapped: {
                        if (searchCard.host !== null)
                            searchCard.host.opened(searchCard.modelData.id);
                    }
                }
            }
            Item {
                width: sectionRow.width
                height: 18
            }
        }
    }
}
