pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab of a phone held upright: the phone header, the description,
// the people that did not go into the header, the watch order, and the
// comments, which the header's review action scrolls to.
AppFlickable {
    id: scroll
    objectName: "anime-details-compact-info-scroll"
    property AnimeDetailsPageState pageState: null
    property real bottomInset: 0
    property color accentColor: "#4A90FF"

    readonly property var anime: scroll.pageState ? scroll.pageState.currentAnime : null
    readonly property bool showCharacters: AppSettings.showAnimeCharactersBlock
    readonly property bool showScreenshots: AppSettings.showAnimeScreenshotsBlock
    readonly property bool hasCharacters: scroll.anime !== null && scroll.anime.characters.length > 0
    readonly property bool hasScreenshots: scroll.anime !== null && scroll.anime.screenshots.length > 0
    readonly property bool showDescription: AppSettings.showAnimeDescriptionBlock && scroll.pageState !== null
                                            && scroll.pageState.description !== ""
    readonly property bool ongoing: scroll.anime !== null && TitlePhoneRules.ongoing(scroll.anime)
    readonly property var people: TitlePhoneRules.portraitPeople(scroll.ongoing, scroll.showCharacters,
                                                                 scroll.hasCharacters, scroll.showScreenshots,
                                                                 scroll.hasScreenshots)
    readonly property bool online: !scroll.pageState || scroll.pageState.reachability !== false
    readonly property real screenWidth: scroll.Window.window ? scroll.Window.window.width : scroll.width
    readonly property real pad: TitlePhoneRules.portraitPadding(scroll.screenWidth)
    readonly property Item commentsBlock: comments

    contentWidth: width
    contentHeight: column.height + 12 + 24 + scroll.bottomInset

    function scrollToCommentsBlock() {
        if (!comments.visible)
            return false;
        const viewport = scroll.height;
        const target = Math.max(0, Math.min(scroll.contentHeight - viewport, column.y + comments.y - 0.04 * viewport));
        commentsScroll.to = target;
        commentsScroll.restart();
        return true;
    }
    NumberAnimation {
        id: commentsScroll
        target: scroll
        property: "contentY"
        duration: 320
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
        onStopped: if (scroll.pageState) scroll.pageState.commentsScrollFinished()
    }
    Connections {
        target: scroll.pageState
        function onCommentsScrollRequested() {
            if (scroll.scrollToCommentsBlock())
                scroll.pageState.commentsScrollStarted();
        }
    }

    Column {
        id: column
        objectName: "anime-details-mobile-portrait-info"
        x: scroll.pad
        y: 12
        width: scroll.width - 2 * scroll.pad
        spacing: 0

        TitleMobileHeader {
            width: column.width
            pageState: scroll.pageState
            accentColor: scroll.accentColor
            ratingValue: scroll.pageState ? scroll.pageState.headerRating : null
            showCountdown: scroll.ongoing
            hasPeopleSection: scroll.people.peopleInHeader
            allowTaxonomyInHeader: scroll.people.allowTaxonomyInHeader
            peopleCharacters: scroll.people.charactersInHeader && scroll.anime ? scroll.anime.characters : []
            peopleScreenshots: scroll.people.screenshotsInHeader && scroll.anime ? scroll.anime.screenshots : []
            onWatchRequested: scroll.pageState.showEpisodesTab()
            onReviewRequested: scroll.pageState.scrollToComments()
        }
        Item { width: 1; height: 8; visible: scroll.showDescription }
        MobileSynopsisCard {
            visible: scroll.showDescription && text !== ""
            width: column.width
            height: visible ? implicitHeight : 0
            text: scroll.pageState ? scroll.pageState.description : ""
            anime: scroll.pageState ? scroll.pageState.currentAnime : null
            accentColor: scroll.accentColor
        }
        Item { width: 1; height: 8; visible: scroll.people.galleryBelow }
        MobileMediaPreview {
            id: belowPeople
            visible: scroll.people.galleryBelow && belowPeople.any
            width: column.width
            height: visible ? implicitHeight : 0
            pageState: scroll.pageState
            anime: scroll.anime
            showCharacters: scroll.people.charactersBelow
            showScreenshots: scroll.people.screenshotsBelow
            accentColor: scroll.accentColor
            textScale: AppSettings.fontScale
            screenWidth: scroll.screenWidth
            favoriteIds: scroll.pageState ? scroll.pageState.favoriteCharacterIndexes : []
            busyIds: scroll.pageState ? scroll.pageState.favoriteTogglesInFlight : []
            lockedIds: scroll.pageState ? scroll.pageState.levelLockedCharacterIndexes : []
            honours: scroll.pageState ? scroll.pageState.characterHonours : []
        }
        Item { width: 1; height: 8; visible: watchOrder.visible }
        WatchOrderSummaryCard {
            id: watchOrder
            visible: scroll.pageState !== null && scroll.pageState.hasFranchise
            width: column.width
            anime: scroll.anime
            accentColor: scroll.accentColor
            onTapped: scroll.pageState.openWatchOrderSheet()
        }
        AnimeTournamentsCarousel {
            width: column.width
            allowed: scroll.pageState !== null && scroll.pageState.showTournamentSection
            cards: scroll.pageState ? scroll.pageState.tournamentCards : null
            onOpenCard: card => scroll.pageState.openTournamentCard(card)
            onVoteCard: card => scroll.pageState.openTournamentCard(card)
        }
        Item { width: 1; height: 22; visible: scroll.online }
        TitleInlineComments {
            id: comments
            visible: scroll.online
            width: column.width
            commentCount: scroll.pageState ? scroll.pageState.commentCount : 0
            focusRequest: scroll.pageState ? scroll.pageState.commentRequestCount : 0
            accentColor: scroll.accentColor
            sheetSource: scroll.pageState ? scroll.pageState.commentsSheetSource : ""
            postId: scroll.pageState ? scroll.pageState.titleId : 0
            hostFlickable: scroll
        }
    }
}
