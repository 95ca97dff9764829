pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab of a phone held sideways: the poster on the left, the
// information, the people and the description scrolling beside it.
Item {
    id: tab
    objectName: "anime-details-phone-landscape-info"
    property AnimeDetailsPageState pageState: null
    property real bottomInset: 0
    property color accentColor: "#4A90FF"

    readonly property var anime: tab.pageState ? tab.pageState.currentAnime : null
    readonly property bool showCharacters: AppSettings.showAnimeCharactersBlock
    readonly property bool showScreenshots: AppSettings.showAnimeScreenshotsBlock
    readonly property bool peopleAvailable: tab.anime !== null
        && ((tab.showCharacters && tab.anime.characters.length > 0)
            || (tab.showScreenshots && tab.anime.screenshots.length > 0))
    readonly property bool showDescription: AppSettings.showAnimeDescriptionBlock && tab.pageState !== null
                                            && tab.pageState.description !== ""
    readonly property bool nextKnown: tab.pageState !== null && tab.pageState.nextEpisodeAt !== null
                                      && tab.pageState.nextEpisodeAt !== undefined
    readonly property var layout: TitlePhoneRules.landscapeLayout(tab.width, tab.height, tab.peopleAvailable,
                                                                  tab.nextKnown)
    readonly property var characters: tab.showCharacters && tab.anime ? tab.anime.characters : []
    readonly property var screenshots: tab.showScreenshots && tab.anime ? tab.anime.screenshots : []

    TitlePosterView {
        x: tab.layout.padding
        y: tab.layout.padding
        width: tab.layout.posterWidth
        posterUrl: tab.pageState ? tab.pageState.posterUrl : ""
        accentColor: tab.accentColor
        showListCard: false
        cornerRadius: 16
        gap: 10
    }
    AppFlickable {
        id: scroll
        x: tab.layout.padding + tab.layout.posterWidth + tab.layout.padding
        y: tab.layout.padding
        width: Math.max(0, tab.width - x - tab.layout.padding)
        height: Math.max(0, tab.height - 2 * tab.layout.padding)
        contentWidth: width
        contentHeight: column.height + 24 + tab.bottomInset
        clip: true
        Column {
            id: column
            width: scroll.width
            TitleInfoBlock {
                id: info
                width: column.width
                compact: true
                taxonomy: tab.pageState ? tab.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
                nextEpisodeAt: tab.pageState ? tab.pageState.nextEpisodeAt : null
                nextEpisodeLabel: tab.pageState ? tab.pageState.nextEpisodeLabel : ""
                hasFranchise: tab.pageState ? tab.pageState.hasFranchise : false
                hasHeader: tab.layout.peopleInInfoHeader
                accentColor: tab.accentColor
                onCategorySelected: (categoryId, name) => tab.pageState.openCategoryList(categoryId, name)
                onWatchOrderRequested: tab.pageState.openWatchOrderSheet()
                header: TitlePeopleSection {
                    visible: info.hasHeader
                    width: info.width
                    pageState: tab.pageState
                    characters: tab.characters
                    screenshots: tab.screenshots
                    accentColor: tab.accentColor
                }
            }
            AnimeTournamentsCarousel {
                width: column.width
                allowed: tab.pageState !== null && tab.pageState.showTournamentSection
                cards: tab.pageState ? tab.pageState.tournamentCards : null
                onOpenCard: card => tab.pageState.openTournamentCard(card)
                onVoteCard: card => tab.pageState.openTournamentCard(card)
            }
            Item { width: 1; height: 12; visible: tab.layout.peopleBelow }
            TitlePeopleSection {
                visible: tab.layout.peopleBelow
                width: column.width
                pageState: tab.pageState
                characters: tab.characters
                screenshots: tab.screenshots
                accentColor: tab.accentColor
            }
            Item { width: 1; height: 12; visible: tab.showDescription }
            TitleDescriptionSection {
                visible: tab.showDescription
                width: column.width
                text: tab.pageState ? tab.pageState.description : ""
                accentColor: tab.accentColor
            }
        }
    }
}
