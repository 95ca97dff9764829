pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// What is known of the title's release and kind in one panel: the countdown
// beside the stacked chips on wide screens, else above the wrapped chips;
// the themes and genres side by side, tabbed or stacked; the watch order.
Rectangle {
    id: panel
    objectName: "anime-release-meta-panel"
    property var nextRelease: null
    property string releaseLabel
    property var metaChips: []
    property var themes: []
    property var genres: []
    property bool hasWatchOrder: false
    property bool compact: false
    property bool showRelease: true
    property bool widePair: false
    property bool phoneColumns: false
    property color accentColor: "#4A90FF"
    signal categorySelected(real categoryId, string name)
    signal watchOrderRequested()

    readonly property bool hasNextRelease: panel.nextRelease !== null && panel.nextRelease !== undefined
    readonly property var layout: TitleInfoRules.releasePanelLayout({
        "width": panel.width,
        "landscape": Screen.width > Screen.height,
        "phone": panel.FormFactor.isPhone,
        "compact": panel.compact,
        "showRelease": panel.showRelease,
        "hasNextRelease": panel.hasNextRelease,
        "nextReleaseInFuture": panel.hasNextRelease && !releaseClock.late,
        "metaChipCount": panel.metaChips.length,
        "themeCount": panel.themes.length,
        "genreCount": panel.genres.length,
        "widePair": panel.widePair,
        "phoneColumns": panel.phoneColumns,
        "hasWatchOrder": panel.hasWatchOrder
    })
    readonly property real gap: panel.layout.gap
    readonly property color innerBackground: AppColors.dark ? Qt.rgba(0x0B / 255, 0x1A / 255, 0x31 / 255, 0.7)
                                                            : Qt.rgba(1, 1, 1, 0.82)
    readonly property color themeColor: AppColors.dark ? "#43C8E8" : "#087A96"
    readonly property color genreColor: AppColors.dark ? "#9D7BFF" : "#6750A4"
    // The phone's chip rows draw the genres in blue, as the header's strips do.
    readonly property color phoneGenreColor: AppColors.dark ? "#75B8FF" : "#315F9E"

    // The one clock of the panel's countdown, also telling the layout when
    // the release time has passed.
    AnimeReleaseCountdownState {
        id: releaseClock
        // No ticking for a panel that is not in a window.
        target: panel.Window.window !== null && panel.showRelease && panel.hasNextRelease ? panel.nextRelease
                                                                                          : new Date(NaN)
    }

    implicitHeight: body.implicitHeight + 2 * panel.layout.padding
    radius: panel.layout.radius
    border.width: panel.phoneColumns ? 0 : 1
    border.color: Qt.alpha(panel.accentColor, 0.28)
    // Below the border: the soft drop shadow and the corner-to-corner shade.
    color: "transparent"
    SoftShadow {
        z: -2
        anchors.fill: parent
        cornerRadius: panel.radius
        shadowOpacity: AppColors.dark ? 0.22 : 0.08
        blurRadius: 18
        offsetY: 8
    }
    DiagonalGradientPainter {
        objectName: "anime-release-meta-panel-shade"
        z: -1
        anchors.fill: parent
        radius: panel.radius
        from: Qt.tint(AppColors.surface, Qt.alpha(panel.accentColor, 0.1))
        to: Qt.tint(AppColors.surface, Qt.alpha("#765BFF", 0.1))
    }

    Column {
        id: body
        x: panel.layout.padding
        y: panel.layout.padding
        width: panel.width - 2 * panel.layout.padding
        spacing: 0

        // Each layout's parts are made only while it applies: the panel
        // shows one countdown and one way of the themes and genres.
        Repeater {
            model: panel.layout.split ? 1 : 0
            delegate: Row {
                objectName: "anime-release-split-layout"
                width: body.width
                height: panel.layout.splitHeight
                spacing: panel.gap
                Item {
                    objectName: "anime-release-countdown-pane"
                    width: (body.width - panel.gap) / 2
                    height: parent.height
                    AnimeReleaseCountdown {
                        objectName: "anime-release-countdown"
                        anchors.fill: parent
                        countdownState: releaseClock
                        episodeLabel: panel.releaseLabel
                        centered: true
                        accentColor: panel.accentColor
                    }
                }
                Column {
                    objectName: "anime-release-metadata-stack"
                    width: (body.width - panel.gap) / 2
                    height: parent.height
                    spacing: panel.compact ? 5 : 6
                    Repeater {
                        model: panel.metaChips
                        delegate: TitleMetaChipRow {
                            required property var modelData
                            chip: modelData
                            width: (body.width - panel.gap) / 2
                            height: (panel.layout.splitHeight - (panel.metaChips.length - 1) * (panel.compact ? 5 : 6))
                                    / panel.metaChips.length
                            compact: panel.compact
                            accentColor: panel.accentColor
                            onTapped: (categoryId, name) => panel.categorySelected(categoryId, name)
                        }
                    }
                }
            }
        }

        Repeater {
            model: !panel.layout.split && panel.layout.showCountdown ? 1 : 0
            delegate: AnimeReleaseCountdown {
                objectName: "anime-release-countdown"
                width: body.width
                countdownState: releaseClock
                episodeLabel: panel.releaseLabel
                accentColor: panel.accentColor
            }
        }
        Item {
            width: 1
            height: !panel.layout.split && panel.layout.showCountdown && panel.layout.showMetaChips ? panel.gap : 0
        }
        Rectangle {
            objectName: "anime-release-metadata-wrap"
            visible: !panel.layout.split && panel.layout.showMetaChips
            width: body.width
            height: !panel.layout.split && panel.layout.showMetaChips ? wrap.implicitHeight + 2 * (panel.compact ? 8 : 10) : 0
            radius: panel.compact ? 15 : 18
            color: panel.innerBackground
            border.width: 1
            border.color: Qt.alpha(panel.accentColor, 0.2)
            Flow {
                id: wrap
                x: panel.compact ? 9 : 11
                y: panel.compact ? 8 : 10
                width: parent.width - 2 * (panel.compact ? 9 : 11)
                spacing: panel.compact ? 6 : 8
                Repeater {
                    model: panel.layout.split ? [] : panel.metaChips
                    delegate: TitleMetaChipPill {
                        required property var modelData
                        chip: modelData
                        compact: panel.compact
                        maxWidth: wrap.width
                        accentColor: panel.accentColor
                        onTapped: (categoryId, name) => panel.categorySelected(categoryId, name)
                    }
                }
            }
        }

        Item {
            width: 1
            height: panel.layout.taxonomy !== "none" && panel.layout.gapBeforeTaxonomy ? panel.gap : 0
        }
        // The phone's fitted chip rows side by side.
        Repeater {
            model: panel.layout.taxonomy === "columns" ? 1 : 0
            delegate: TaxonomyColumnsView {
                width: body.width
                themes: panel.themes
                genres: panel.genres
                themeColour: panel.themeColor
                genreColour: panel.phoneGenreColor
                backgroundColour: panel.innerBackground
                onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
            }
        }
        Repeater {
            model: panel.layout.taxonomy === "tabbed" ? 1 : 0
            delegate: AnimeTaxonomyTabsCard {
                objectName: "anime-category-tabs"
                width: body.width
                height: implicitHeight
                themes: panel.themes
                genres: panel.genres
                themeColor: panel.themeColor
                genreColor: panel.genreColor
                background: panel.innerBackground
                compact: panel.compact
                textScale: AppSettings.fontScale
                phone: panel.FormFactor.isPhone
                onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
            }
        }
        Repeater {
            model: panel.layout.taxonomy === "sideBySide" ? 1 : 0
            delegate: Row {
                width: body.width
                spacing: panel.gap / 2
                AnimeTaxonomySection {
                    objectName: "anime-theme-section"
                    width: (body.width - 1 - panel.gap) / 2
                    height: implicitHeight
                    visible: panel.themes.length > 0
                    keyPrefix: "anime-theme-carousel"
                    title: qsTr("Темы")
                    icon: "theater_comedy"
                    items: panel.themes
                    accentColor: panel.themeColor
                    background: panel.innerBackground
                    compact: panel.compact
                    textScale: AppSettings.fontScale
                    onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
                }
                Rectangle {
                    width: 1
                    height: panel.layout.dividerHeight
                    color: Qt.alpha(AppColors.outlineVariant, 0.62)
                }
                AnimeTaxonomySection {
                    objectName: "anime-genre-section"
                    width: (body.width - 1 - panel.gap) / 2
                    height: implicitHeight
                    keyPrefix: "anime-genre-carousel"
                    title: qsTr("Жанры")
                    icon: "auto_awesome"
                    items: panel.genres
                    accentColor: panel.genreColor
                    background: panel.innerBackground
                    compact: panel.compact
                    textScale: AppSettings.fontScale
                    onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
                }
            }
        }
        Repeater {
            model: panel.layout.taxonomy === "stacked" ? 1 : 0
            delegate: Column {
                width: body.width
                spacing: panel.gap
                AnimeTaxonomySection {
                    objectName: "anime-theme-section"
                    width: body.width
                    height: panel.themes.length > 0 ? implicitHeight : 0
                    visible: panel.themes.length > 0
                    keyPrefix: "anime-theme-carousel"
                    title: qsTr("Темы")
                    icon: "theater_comedy"
                    items: panel.themes
                    accentColor: panel.themeColor
                    background: panel.innerBackground
                    compact: panel.compact
                    textScale: AppSettings.fontScale
                    onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
                }
                AnimeTaxonomySection {
                    objectName: "anime-genre-section"
                    width: body.width
                    height: panel.genres.length > 0 ? implicitHeight : 0
                    visible: panel.genres.length > 0
                    keyPrefix: "anime-genre-carousel"
                    title: qsTr("Жанры")
                    icon: "auto_awesome"
                    items: panel.genres
                    accentColor: panel.genreColor
                    background: panel.innerBackground
                    compact: panel.compact
                    textScale: AppSettings.fontScale
                    onCategorySelected: (categoryId, name) => panel.categorySelected(categoryId, name)
                }
            }
        }

        Item {
            width: 1
            height: panel.hasWatchOrder ? panel.gap : 0
        }
        WatchOrderButton {
            visible: panel.hasWatchOrder
            width: body.width
            height: panel.hasWatchOrder ? implicitHeight : 0
            accentColor: panel.accentColor
            onClicked: panel.watchOrderRequested()
        }
    }
}
