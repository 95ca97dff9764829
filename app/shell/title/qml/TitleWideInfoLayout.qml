import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab on tablets and wide desktop windows: the poster with the list
// status (and, on the desktop, the people) in a left column of 0.3 × the
// width (250 … 340), the information block, the description and the
// comments beside it.
AppFlickable {
    id: scroll
    objectName: "anime-details-tablet-info-scroll"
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
    readonly property bool online: !scroll.pageState || scroll.pageState.reachability !== false
    readonly property bool hasNextEpisode: scroll.pageState !== null && scroll.pageState.nextEpisodeAt !== undefined
                                           && scroll.pageState.nextEpisodeAt !== null
    readonly property bool peopleLeft: TitleInfoRules.peopleInLeftColumn(scroll.blocks.hasGallery,
                                                                         scroll.FormFactor.isDesktop,
                                                                         scroll.FormFactor.isTablet,
                                                                         scroll.hasNextEpisode)
    readonly property real available: scroll.width - 32
    readonly property real leftWidth: TitleInfoRules.wideLeftColumnWidth(scroll.available)
    readonly property var characters: scroll.blocks.showCharacters && scroll.anime ? scroll.anime.characters : []
    readonly property var screenshots: scroll.blocks.showScreenshots && scroll.anime ? scroll.anime.screenshots : []

    contentWidth: width
    contentHeight: columns.height + 16 + scroll.bottomInset + 24

    Row {
        id: columns
        x: 16
        y: 16
        spacing: 16

        Column {
            width: scroll.leftWidth
            spacing: 16
            TitlePosterView {
                width: scroll.leftWidth
                posterUrl: scroll.pageState ? scroll.pageState.posterUrl : ""
                accentColor: scroll.accentColor
                listStatusLabel: scroll.pageState ? scroll.pageState.listStatusLabel : ""
                listStatus: scroll.pageState ? scroll.pageState.listStatus : 0
                listStatusBusy: scroll.pageState ? scroll.pageState.listStatusBusy : false
                showListCard: true
                textScale: AppSettings.fontScale
                cornerRadius: 16
                gap: 12
                onListStatusRequested: scroll.pageState.openListStatusSheet()
            }
            TitlePeopleSection {
                objectName: !scroll.peopleLeft ? ""
                            : (scroll.FormFactor.isDesktop ? "anime-details-windows-left-people-section"
                                                           : "anime-details-people-section")
                visible: scroll.peopleLeft
                width: scroll.leftWidth
                pageState: scroll.pageState
                characters: scroll.characters
                screenshots: scroll.screenshots
                accentColor: scroll.accentColor
            }
        }

        Column {
            width: scroll.available - scroll.leftWidth - columns.spacing
            spacing: 0
            TitleInfoBlock {
                id: info
                width: parent.width
                taxonomy: scroll.pageState ? scroll.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
                nextEpisodeAt: scroll.pageState ? scroll.pageState.nextEpisodeAt : null
                nextEpisodeLabel: scroll.pageState ? scroll.pageState.nextEpisodeLabel : ""
                hasFranchise: scroll.pageState ? scroll.pageState.hasFranchise : false
                hasHeader: scroll.blocks.hasGallery && !scroll.peopleLeft
                accentColor: scroll.accentColor
                onCategorySelected: (categoryId, name) => scroll.pageState.openCategory(categoryId, name)
                onWatchOrderRequested: scroll.pageState.openWatchOrderSheet()
                header: TitlePeopleSection {
                    objectName: info.hasHeader ? "anime-details-people-section" : ""
                    visible: info.hasHeader
                    width: info.width
                    pageState: scroll.pageState
                    characters: scroll.characters
                    screenshots: scroll.screenshots
                    accentColor: scroll.accentColor
                }
            }
            AnimeTournamentsCarousel {
                width: parent.width
                allowed: scroll.pageState ? scroll.pageState.showTournamentSection : false
                cards: scroll.pageState ? scroll.pageState.tournamentCards : null
                onOpenCard: card => scroll.pageState.openTournamentCard(card)
                onVoteCard: card => scroll.pageState.openTournamentCard(card)
            }
            Item {
                width: 1
                height: scroll.blocks.showDescription ? 16 : 0
            }
            TitleDescriptionSection {
                visible: scroll.blocks.showDescription
                width: parent.width
                text: scroll.pageState ? scroll.pageState.description : ""
                accentColor: scroll.accentColor
            }
            Item {
                width: 1
                height: scroll.online ? 24 : 0
            }
            TitleInlineComments {
                visible: scroll.online
                width: parent.width
                commentCount: scroll.pageState ? scroll.pageState.commentCount : 0
                accentColor: scroll.accentColor
                sheetSource: scroll.pageState ? scroll.pageState.commentsSheetSource : ""
                postId: scroll.pageState ? scroll.pageState.titleId : 0
                hostFlickable: scroll
            }
        }
    }
}
