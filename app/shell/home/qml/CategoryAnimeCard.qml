import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// A row of the category title list: poster, title with the genres and year
// chips, and the rating; compact below 440 px of list width.
CategoryAnimeCardFrame {
    id: card
    property var anime: null

    readonly property string genresSummary: CatalogCards.genresSummary(card.anime)
    readonly property string yearText: card.anime && card.anime.year ? String(card.anime.year).trim() : ""
    readonly property string animeId: card.anime ? String(card.anime.id) : "0"

    objectName: "category-anime-card-" + card.animeId
    padding: 7

    Row {
        id: row
        width: card.width - 14
        spacing: 0
        CategoryAnimePoster {
            id: poster
            anime: card.anime
            compact: card.compact
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: card.compact ? 10 : 13; height: 1 }
        // CategoryAnimeCardText
        Column {
            id: texts
            objectName: "categoryAnimeInfo"
            width: Math.max(0, row.width - poster.width - rating.width - (card.compact ? 16 : 25))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "categoryAnimeTitle"
                width: parent.width
                text: card.anime ? card.anime.title : ""
                color: AppColors.surfaceForeground
                // 13.5 or 15 logical pixels: a pixel size is whole, a point size is not.
                font.pointSize: (card.compact ? 13.5 : 15) * 72 / (Screen.logicalPixelDensity * 25.4)
                font.weight: Font.ExtraBold
                lineHeight: 1.17
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Row {
                id: chips
                spacing: 7
                width: parent.width
                visible: card.genresSummary.length > 0 || card.yearText.length > 0
                CategoryAnimeChip {
                    objectName: "category-anime-genres-" + card.animeId
                    visible: card.genresSummary.length > 0
                    text: card.genresSummary
                    accent: card.accent
                    width: Math.min(implicitWidth, chips.width - (card.yearText.length > 0 ? yearChip.width + 7 : 0))
                }
                CategoryAnimeChip {
                    id: yearChip
                    objectName: "category-anime-year-" + card.animeId
                    visible: card.yearText.length > 0
                    text: card.yearText
                    highlighted: true
                    accent: card.accent
                }
            }
        }
        Item { width: card.compact ? 6 : 12; height: 1 }
        CategoryAnimeRatingBadge {
            id: rating
            rating: card.anime ? card.anime.rating : undefined
            compact: card.compact
            accent: card.accent
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
