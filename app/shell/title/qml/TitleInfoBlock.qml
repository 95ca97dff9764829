import QtQuick
import Quorvinel.Shell.Title

// The title's taxonomy, release countdown and watch order in one panel,
// between an optional header and an optional trailing block (the hosts put
// them into `header` and `trailing`).
Column {
    id: block
    objectName: "anime-title-info-block"
    property var taxonomy: ({"metaChips": [], "themes": [], "genres": []})
    property var nextEpisodeAt: null
    property string nextEpisodeLabel
    property bool hasFranchise: false
    property bool watchOrderAvailable: true
    property alias header: headerSlot.data
    property bool hasHeader: false
    property alias trailing: trailingSlot.data
    property bool hasTrailing: false
    property bool gapBeforeTrailing: true
    property bool compact: false
    property bool showRelease: true
    property bool showTaxonomy: true
    property bool widePair: false
    property bool phoneColumns: false
    property color accentColor: "#4A90FF"
    signal categorySelected(real categoryId, string name)
    signal watchOrderRequested()

    readonly property var metaChips: block.taxonomy.metaChips || []
    readonly property var themes: block.showTaxonomy ? (block.taxonomy.themes || []) : []
    readonly property var genres: block.showTaxonomy ? (block.taxonomy.genres || []) : []
    readonly property bool hasNextEpisode: block.nextEpisodeAt !== null && block.nextEpisodeAt !== undefined
    readonly property bool showWatchOrder: block.hasFranchise && block.watchOrderAvailable
    readonly property bool panelShown: (block.showRelease && (block.hasNextEpisode || block.metaChips.length > 0))
                                       || block.themes.length > 0 || block.genres.length > 0 || block.showWatchOrder
    readonly property real gap: block.compact ? 10 : 12

    spacing: 0

    Item {
        id: headerSlot
        visible: block.hasHeader
        width: block.width
        height: block.hasHeader && headerSlot.children.length > 0 ? headerSlot.children[0].height : 0
    }
    Item {
        width: 1
        height: block.hasHeader ? block.gap : 0
    }
    TitleReleaseMetaPanel {
        visible: block.panelShown
        width: block.width
        // With a header above it, the panel shows no countdown.
        nextRelease: block.showRelease && !block.hasHeader ? block.nextEpisodeAt : null
        releaseLabel: block.nextEpisodeLabel
        metaChips: block.metaChips
        themes: block.themes
        genres: block.genres
        hasWatchOrder: block.showWatchOrder
        compact: block.compact
        showRelease: block.showRelease
        widePair: block.widePair
        phoneColumns: block.phoneColumns
        accentColor: block.accentColor
        onCategorySelected: (categoryId, name) => block.categorySelected(categoryId, name)
        onWatchOrderRequested: block.watchOrderRequested()
    }
    Item {
        width: 1
        height: block.hasTrailing && block.gapBeforeTrailing ? block.gap : 0
    }
    Item {
        id: trailingSlot
        visible: block.hasTrailing
        width: block.width
        height: block.hasTrailing && trailingSlot.children.length > 0 ? trailingSlot.children[0].height : 0
    }
}
