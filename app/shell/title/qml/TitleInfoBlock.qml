import QtQuick
import Quorvinel.Shell.Title

// The title's taxonomy, release countdown and watch order in one panel,
// between an optional header and an optional trailing block.
Column {
    id: block
    objectName: "anime-title-info-block"
    property var taxonomy: ({"metaChips": [], "themes": [], "genres": []})
    property var nextEpisodeAt: null
    property string nextEpisodeLabel
    property bool hasFranchise: false
    property bool watchOrderAvailable: true
    property Component header: null
    property Component trailing: null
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

    Loader {
        width: block.width
        active: block.header !== null
        visible: active
        sourceComponent: block.header
    }
    Item {
        width: 1
        height: block.header !== null ? block.gap : 0
    }
    TitleReleaseMetaPanel {
        visible: block.panelShown
        width: block.width
        nextRelease: block.showRelease && block.header === null ? block.nextEpisodeAt : null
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
        height: block.trailing !== null && block.gapBeforeTrailing ? block.gap : 0
    }
    Loader {
        width: block.width
        active: block.trailing !== null
        visible: active
        sourceComponent: block.trailing
    }
}
