import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab on phones and narrower windows, for now: the same blocks in
// one column, with the way to the episodes.
AppFlickable {
    id: scroll
    property AnimeDetailsPageState pageState: null
    property real bottomInset: 0
    property color accentColor: "#4A90FF"

    readonly property var anime: scroll.pageState ? scroll.pageState.currentAnime : null
    readonly property var blocks: TitleInfoRules.infoBlocks(
        scroll.pageState ? scroll.pageState.infoTabShown : false,
        AppSettings.showAnimeDescriptionBlock, AppSettings.showAnimeCharactersBlock,
        AppSettings.showAnimeScreenshotsBlock,
        scroll.pageState ? scroll.pageState.description !== "" : false,
        scroll.anime ? scroll.anime.characters.length : 0,
        scroll.anime ? scroll.anime.screenshots.length : 0)

    contentWidth: width
    contentHeight: stack.height + 32 + scroll.bottomInset

    Column {
        id: stack
        x: 16
        y: 16
        width: scroll.width - 32
        spacing: 16
        TitlePosterView {
            width: Math.min(stack.width, 220)
            posterUrl: scroll.pageState ? scroll.pageState.posterUrl : ""
            accentColor: scroll.accentColor
            showListCard: false
        }
        Text {
            objectName: "animeInfoTitle"
            width: stack.width
            text: scroll.pageState ? scroll.pageState.currentTitle : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 24
            font.weight: Font.Black
        }
        Button {
            objectName: "animeInfoGoToEpisodes"
            text: qsTr("Смотреть")
            onClicked: scroll.pageState.showEpisodesTab()
        }
        TitleInfoBlock {
            width: stack.width
            compact: true
            taxonomy: scroll.pageState ? scroll.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
            nextEpisodeAt: scroll.pageState ? scroll.pageState.nextEpisodeAt : null
            nextEpisodeLabel: scroll.pageState ? scroll.pageState.nextEpisodeLabel : ""
            hasFranchise: scroll.pageState ? scroll.pageState.hasFranchise : false
            accentColor: scroll.accentColor
            onCategorySelected: (categoryId, name) => scroll.pageState.openCategory(categoryId, name)
            onWatchOrderRequested: scroll.pageState.openWatchOrderSheet()
        }
        TitleDescriptionSection {
            visible: scroll.blocks.showDescription
            width: stack.width
            text: scroll.pageState ? scroll.pageState.description : ""
            accentColor: scroll.accentColor
        }
    }
}
