pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab of narrower windows and tablets: the poster and the
// information block side by side (2 : 3), the list status and the people in
// the information column when there is room, then the description and the
// comments.
AppFlickable {
    id: scroll
    objectName: "anime-details-compact-info-scroll"
    property AnimeDetailsPageState pageState: null
    property real bottomInset: 0
    property color accentColor: "#4A90FF"
    // The page's layout size, which the choice of this layout read.
    property real layoutWidth: scroll.width
    property real layoutHeight: scroll.height

    readonly property var anime: scroll.pageState ? scroll.pageState.currentAnime : null
    readonly property bool showCharacters: AppSettings.showAnimeCharactersBlock
    readonly property bool showScreenshots: AppSettings.showAnimeScreenshotsBlock
    readonly property bool hasCharacters: scroll.anime !== null && scroll.anime.characters.length > 0
    readonly property bool hasScreenshots: scroll.anime !== null && scroll.anime.screenshots.length > 0
    readonly property bool peopleAvailable: (scroll.showCharacters && scroll.hasCharacters)
                                            || (scroll.showScreenshots && scroll.hasScreenshots)
    readonly property bool showDescription: AppSettings.showAnimeDescriptionBlock && scroll.pageState !== null
                                            && scroll.pageState.description !== ""
    readonly property bool online: !scroll.pageState || scroll.pageState.reachability !== false
    readonly property var layout: TitlePhoneRules.compactLayout({
        "width": scroll.width,
        "height": scroll.height,
        "layoutWidth": scroll.layoutWidth,
        "layoutHeight": scroll.layoutHeight,
        "peopleAvailable": scroll.peopleAvailable,
        "nextReleaseKnown": scroll.pageState !== null && scroll.pageState.nextEpisodeAt !== null
                            && scroll.pageState.nextEpisodeAt !== undefined,
        "hasCategories": scroll.anime !== null && scroll.anime.categories.length > 0,
        "hasFranchise": scroll.pageState !== null && scroll.pageState.hasFranchise,
        "showCharacters": scroll.showCharacters,
        "showScreenshots": scroll.showScreenshots,
        "hasCharacters": scroll.hasCharacters,
        "hasScreenshots": scroll.hasScreenshots,
        "mayLoadCards": scroll.pageState !== null && !scroll.pageState.offlineMode && scroll.online,
        "cards": scroll.pageState ? scroll.pageState.tournamentCardsLoad : "pending"
    })
    readonly property bool gwm: scroll.layout.listStatusInInfoColumn
    readonly property bool hwm: scroll.layout.peopleInInfoColumn
    readonly property var characters: scroll.showCharacters && scroll.anime ? scroll.anime.characters : []
    readonly property var screenshots: scroll.showScreenshots && scroll.anime ? scroll.anime.screenshots : []

    contentWidth: width
    contentHeight: column.height + 16 + 24 + scroll.bottomInset

    Column {
        id: column
        x: 16
        y: 16
        width: scroll.layout.w
        spacing: 0

        Row {
            id: top
            width: column.width
            spacing: 16
            TitlePosterView {
                width: (column.width - 16) * 2 / 5
                posterUrl: scroll.pageState ? scroll.pageState.posterUrl : ""
                accentColor: scroll.accentColor
                listStatusLabel: scroll.pageState ? scroll.pageState.listStatusLabel : ""
                listStatus: scroll.pageState ? scroll.pageState.listStatus : 0
                listStatusBusy: scroll.pageState ? scroll.pageState.listStatusBusy : false
                showListCard: !scroll.gwm
                textScale: AppSettings.fontScale
                onListStatusRequested: scroll.pageState.openListStatusSheet()
            }
            TitleInfoBlock {
                id: info
                width: scroll.layout.g
                compact: scroll.hwm
                taxonomy: scroll.pageState ? scroll.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
                nextEpisodeAt: scroll.pageState ? scroll.pageState.nextEpisodeAt : null
                nextEpisodeLabel: scroll.pageState ? scroll.pageState.nextEpisodeLabel : ""
                hasFranchise: scroll.pageState ? scroll.pageState.hasFranchise : false
                accentColor: scroll.accentColor
                hasTrailing: scroll.layout.roomy || scroll.gwm || scroll.hwm
                gapBeforeTrailing: scroll.gwm || scroll.hwm || !scroll.layout.roomy
                onCategorySelected: (categoryId, name) => scroll.pageState.openCategoryList(categoryId, name)
                onWatchOrderRequested: scroll.pageState.openWatchOrderSheet()
                trailing: Column {
                    visible: info.hasTrailing
                    width: info.width
                    spacing: 0
                    AnimeTournamentsCarousel {
                        width: parent.width
                        allowed: scroll.layout.roomy && scroll.pageState !== null
                                 && scroll.pageState.showTournamentSection
                        cards: scroll.pageState ? scroll.pageState.tournamentCards : null
                        onOpenCard: card => scroll.pageState.openTournamentCard(card)
                        onVoteCard: card => scroll.pageState.openTournamentCard(card)
                    }
                    ListStatusCard {
                        objectName: "anime-details-meta-list-status"
                        visible: scroll.gwm
                        width: parent.width
                        statusLabel: scroll.pageState ? scroll.pageState.listStatusLabel : ""
                        statusCode: scroll.pageState ? scroll.pageState.listStatus : 0
                        busy: scroll.pageState ? scroll.pageState.listStatusBusy : false
                        accentColor: scroll.accentColor
                        textScale: AppSettings.fontScale
                        onClicked: scroll.pageState.openListStatusSheet()
                    }
                    Item { width: 1; height: 12; visible: scroll.gwm && scroll.hwm }
                    TitlePeopleSection {
                        objectName: "anime-details-meta-people-section"
                        visible: scroll.hwm
                        width: parent.width
                        pageState: scroll.pageState
                        compact: true
                        characters: scroll.characters
                        screenshots: scroll.screenshots
                        accentColor: scroll.accentColor
                    }
                }
            }
        }
        AnimeTournamentsCarousel {
            width: column.width
            allowed: !scroll.layout.roomy && scroll.pageState !== null && scroll.pageState.showTournamentSection
            cards: scroll.pageState ? scroll.pageState.tournamentCards : null
            onOpenCard: card => scroll.pageState.openTournamentCard(card)
            onVoteCard: card => scroll.pageState.openTournamentCard(card)
        }
        Item { width: 1; height: 16; visible: below.visible }
        TitlePeopleSection {
            id: below
            objectName: "anime-details-below-header-people-section"
            visible: scroll.peopleAvailable && !scroll.hwm
            width: column.width
            pageState: scroll.pageState
            characters: scroll.characters
            screenshots: scroll.screenshots
            accentColor: scroll.accentColor
        }
        Item { width: 1; height: 16; visible: scroll.showDescription }
        TitleDescriptionSection {
            visible: scroll.showDescription
            width: column.width
            text: scroll.pageState ? scroll.pageState.description : ""
            accentColor: scroll.accentColor
        }
        Item { width: 1; height: 24 }
        TitleInlineComments {
            visible: scroll.online
            width: column.width
            commentCount: scroll.pageState ? scroll.pageState.commentCount : 0
            accentColor: scroll.accentColor
            sheetSource: scroll.pageState ? scroll.pageState.commentsSheetSource : ""
            postId: scroll.pageState ? scroll.pageState.titleId : 0
            hostFlickable: scroll
        }
    }
}
