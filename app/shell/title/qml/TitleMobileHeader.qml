pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The phone title page's opening block: the poster and the header column
// side by side, the actions bar, and the information block below when the
// genres and themes do not stand in the header.
Column {
    id: header
    objectName: "mobile-anime-details-header"
    property AnimeDetailsPageState pageState: null
    property color accentColor: "#4A90FF"
    property var ratingValue: null
    property bool showCountdown: false
    property bool hasPeopleSection: false
    property var peopleCharacters: []
    property var peopleScreenshots: []
    property bool allowTaxonomyInHeader: false
    signal watchRequested()
    signal reviewRequested()

    readonly property var anime: header.pageState ? header.pageState.currentAnime : null
    readonly property var taxonomy: header.pageState ? header.pageState.taxonomy
                                                     : ({"metaChips": [], "themes": [], "genres": []})
    readonly property var metadata: header.anime ? TitlePhoneRules.typeMetadata(header.anime)
                                                 : ({"year": "", "typeLabel": "", "episodesText": "",
                                                     "durationText": "", "film": false})
    readonly property var yearChip: header.metaChip("year")
    readonly property var typeChip: header.metaChip("type-0")
    readonly property var layout: TitlePhoneRules.headerLayout({
        "width": header.width,
        "screenWidth": header.Window.window ? header.Window.window.width : 0,
        "screenHeight": header.Window.window ? header.Window.window.height : 0,
        "textScale": AppSettings.fontScale,
        "allowTaxonomyInHeader": header.allowTaxonomyInHeader,
        "showCountdown": header.showCountdown,
        "hasPeopleSection": header.hasPeopleSection,
        "hasThemes": header.taxonomy.themes.length > 0,
        "hasGenres": header.taxonomy.genres.length > 0,
        "film": header.metadata.film
    })

    function metaChip(key) {
        const chips = header.taxonomy.metaChips;
        for (let i = 0; i < chips.length; ++i) {
            if (chips[i].key === key && chips[i].categoryId !== null && chips[i].categoryId !== undefined)
                return chips[i];
        }
        return null;
    }
    function openChip(chip) {
        if (chip && header.pageState)
            header.pageState.openCategoryList(chip.categoryId, chip.categoryName);
    }

    spacing: 0

    Row {
        id: top
        width: header.width
        spacing: header.layout.gap
        Item {
            width: header.layout.posterWidth
            height: header.layout.posterHeight
            TitlePosterView {
                width: parent.width
                posterUrl: header.pageState ? header.pageState.posterUrl : ""
                accentColor: header.accentColor
                showListCard: false
                cornerRadius: 13
                gap: 12
            }
        }
        Column {
            width: Math.max(0, header.width - header.layout.posterWidth - top.spacing)
            spacing: header.layout.gap
            TitleHeaderInfo {
                width: parent.width
                height: header.layout.landscape ? implicitHeight : header.layout.headerHeight
                bounded: !header.layout.landscape
                metadata: header.metadata
                accentColor: header.accentColor
                listStatusCode: header.pageState ? header.pageState.listStatus : 0
                showCountdown: header.showCountdown
                hasPeopleSection: header.hasPeopleSection
                peopleCharacters: header.peopleCharacters
                pageState: header.pageState
                peopleScreenshots: header.peopleScreenshots
                yearAction: header.yearChip !== null
                typeAction: header.typeChip !== null
                themes: header.layout.taxonomyInHeader ? header.taxonomy.themes : []
                genres: header.layout.taxonomyInHeader ? header.taxonomy.genres : []
                nextEpisodeAt: header.pageState ? header.pageState.nextEpisodeAt : null
                nextEpisodeLabel: header.pageState
                                  ? TitlePhoneRules.strippedEpisodeLabel(header.pageState.nextEpisodeLabel) : ""
                onWatchRequested: header.watchRequested()
                onYearRequested: header.openChip(header.yearChip)
                onTypeRequested: header.openChip(header.typeChip)
                onCategorySelected: (id, name) => header.pageState.openCategoryList(id, name)
            }
            Repeater {
                model: header.layout.landscape ? 1 : 0
                delegate: actionsComponent
            }
        }
    }
    Item {
        width: 1
        height: header.layout.gap
        visible: !header.layout.landscape
    }
    // Repeaters rather than Loaders: Qt 6.4's Loader cannot make bound components.
    Repeater {
        model: header.layout.landscape ? 0 : 1
        delegate: actionsComponent
    }
    Item {
        width: 1
        height: header.layout.smallGap
        visible: infoBlock.visible
    }
    TitleInfoBlock {
        id: infoBlock
        visible: header.layout.hasTaxonomy && !header.layout.taxonomyInHeader
        width: header.width
        compact: true
        showRelease: false
        watchOrderAvailable: false
        showTaxonomy: true
        widePair: true
        phoneColumns: true
        taxonomy: header.taxonomy
        accentColor: header.accentColor
        onCategorySelected: (categoryId, name) => header.pageState.openCategoryList(categoryId, name)
    }

    Component {
        id: actionsComponent
        TitleActionsBar {
            width: header.layout.landscape ? Math.max(0, header.width - header.layout.posterWidth - header.layout.gap)
                                           : header.width
            accentColor: header.accentColor
            statusLabel: header && header.pageState ? header.pageState.listStatusLabel : ""
            statusCode: header && header.pageState ? header.pageState.listStatus : 0
            busy: header && header.pageState ? header.pageState.listStatusBusy : false
            ratingValue: header.ratingValue
            onListRequested: header.pageState.openListStatusSheet()
            onRatingRequested: header.pageState.openRatingSheet()
            onReviewRequested: header.reviewRequested()
        }
    }
}
