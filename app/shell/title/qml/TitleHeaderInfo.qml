pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The phone header's right column: the countdown or the people on top, the
// metadata card, and the genre and theme strips when they stand here.
Item {
    id: info
    property var metadata: ({"year": "", "typeLabel": "", "episodesText": "", "durationText": "", "film": false})
    property color accentColor: "#4A90FF"
    property int listStatusCode: 0
    property bool showCountdown: false
    property bool hasPeopleSection: false
    // The people that stand in the top slot.
    property var peopleCharacters: []
    // The page the hero preview reads its title, favourites and toggles from.
    property AnimeDetailsPageState pageState: null
    property var peopleScreenshots: []
    property bool yearAction: false
    property bool typeAction: false
    property var themes: []
    property var genres: []
    property var nextEpisodeAt: null
    property string nextEpisodeLabel
    // A bounded column gets the header's height; else it sizes to its content.
    property bool bounded: true
    signal watchRequested()
    signal yearRequested()
    signal typeRequested()
    signal categorySelected(real categoryId, string name)

    readonly property bool showPeople: !info.showCountdown && info.hasPeopleSection
    readonly property bool showTaxonomy: !info.showCountdown && !info.showPeople
                                         && (info.themes.length > 0 || info.genres.length > 0)
    readonly property bool hasTop: info.showCountdown || info.showPeople
    readonly property bool hasDate: info.nextEpisodeAt !== null && info.nextEpisodeAt !== undefined
    readonly property real screenWidth: info.Window.window ? info.Window.window.width : info.width
    readonly property var strip: TitlePhoneRules.taxonomyStrip(info.screenWidth, AppSettings.fontScale)
    readonly property bool bothStrips: info.themes.length > 0 && info.genres.length > 0
    readonly property real stripsHeight: info.showTaxonomy
                                         ? (info.bothStrips ? 2 * (info.strip.height + info.strip.gap)
                                                            : info.strip.height + info.strip.gap) : 0
    readonly property real topHeight: !info.bounded || !info.hasTop ? -1
                                      : (info.showPeople
                                         ? TitlePhoneRules.peopleTopHeight(info.height, AppSettings.fontScale)
                                         : TitlePhoneRules.countdownTopHeight(info.height, info.width,
                                                                              AppSettings.fontScale))
    readonly property real cardHeight: !info.bounded ? card.implicitHeight
                                       : (info.showTaxonomy ? info.height - info.stripsHeight
                                          : (info.hasTop ? info.height - info.topHeight - 8 : info.height))

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: info.width
        spacing: 0

        // The top slot: the countdown (or the pending card), else the people.
        Item {
            // Not "top": the slot's delegates read that name as something
            // else, so they got no width and never told their height.
            id: topSlot
            objectName: info.showCountdown ? "mobile-anime-countdown-card" : ""
            visible: info.hasTop && !info.showTaxonomy
            width: column.width
            // The shown element's own height, reported by it (childrenRect would loop).
            property real slotHeight: 0
            height: info.topHeight >= 0 ? info.topHeight : topSlot.slotHeight
            // Repeaters rather than a Loader: Qt 6.4's Loader cannot make bound components.
            Repeater {
                model: info.showCountdown && info.hasDate ? 1 : 0
                delegate: countdownComponent
            }
            Repeater {
                model: info.showCountdown && !info.hasDate ? 1 : 0
                delegate: pendingComponent
            }
            Repeater {
                model: !info.showCountdown && info.showPeople ? 1 : 0
                delegate: peopleComponent
            }
        }
        Item {
            width: 1
            height: 8
            visible: topSlot.visible
        }
        TitleTaxonomySection {
            visible: info.showTaxonomy && info.genres.length > 0 && info.bothStrips
            width: column.width
            height: info.strip.height
            key: "genres"
            title: qsTr("Жанры")
            items: info.genres
            accentColor: info.accentColor
            onCategorySelected: (id, name) => info.categorySelected(id, name)
        }
        Item {
            width: 1
            height: info.strip.gap
            visible: info.showTaxonomy && info.bothStrips
        }
        TitleMetadataCard {
            id: card
            width: column.width
            height: Math.max(info.cardHeight, 0)
            bounded: info.bounded
            metadata: info.metadata
            accentColor: info.accentColor
            watching: info.listStatusCode === 6
            yearAction: info.yearAction
            typeAction: info.typeAction
            onWatchRequested: info.watchRequested()
            onYearRequested: info.yearRequested()
            onTypeRequested: info.typeRequested()
        }
        Item {
            width: 1
            height: info.strip.gap
            visible: info.showTaxonomy
        }
        TitleTaxonomySection {
            visible: info.showTaxonomy && (info.themes.length > 0 || !info.bothStrips)
            width: column.width
            height: info.strip.height
            key: info.themes.length > 0 ? "themes" : "genres"
            isTheme: info.themes.length > 0
            title: info.themes.length > 0 ? qsTr("Темы") : qsTr("Жанры")
            items: info.themes.length > 0 ? info.themes : info.genres
            accentColor: info.accentColor
            onCategorySelected: (id, name) => info.categorySelected(id, name)
        }
    }

    Component {
        id: countdownComponent
        AnimeReleaseCountdown {
            width: topSlot.width
            height: info.topHeight >= 0 ? info.topHeight : implicitHeight
            onImplicitHeightChanged: topSlot.slotHeight = implicitHeight
            Component.onCompleted: topSlot.slotHeight = implicitHeight
            target: info.nextEpisodeAt
            episodeLabel: info.nextEpisodeLabel
            centered: true
            compactLateNotice: true
            cornerRadius: 13
            accentColor: info.accentColor
        }
    }
    Component {
        id: peopleComponent
        MobileMediaPreview {
            width: topSlot.width
            height: info.topHeight >= 0 ? info.topHeight : implicitHeight
            onImplicitHeightChanged: topSlot.slotHeight = implicitHeight
            Component.onCompleted: topSlot.slotHeight = implicitHeight
            hero: true
            pageState: info ? info.pageState : null
            anime: info && info.pageState ? info.pageState.currentAnime : null
            showCharacters: info ? info.peopleCharacters.length > 0 : false
            showScreenshots: info ? info.peopleScreenshots.length > 0 : false
            accentColor: info.accentColor
            textScale: AppSettings.fontScale
            favoriteIds: info && info.pageState ? info.pageState.favoriteCharacterIndexes : []
            busyIds: info && info.pageState ? info.pageState.favoriteTogglesInFlight : []
            lockedIds: info && info.pageState ? info.pageState.levelLockedCharacterIndexes : []
            honours: info && info.pageState ? info.pageState.characterHonours : []
        }
    }
    Component {
        id: pendingComponent
        ReleaseSchedulePendingCard {
            width: topSlot.width
            height: info.topHeight >= 0 ? info.topHeight : implicitHeight
            onImplicitHeightChanged: topSlot.slotHeight = implicitHeight
            Component.onCompleted: topSlot.slotHeight = implicitHeight
            accentColor: info.accentColor
        }
    }
}
