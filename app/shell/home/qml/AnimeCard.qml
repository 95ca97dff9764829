import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// One title of the catalog: a poster card with its counters and a kind or
// episode badge in grids and strips, a row with chips in the list layout.
// A tap anywhere runs `tapped`; so do Enter and Space once Tab reaches it.
Item {
    id: card

    property var anime: null
    property bool grid: true
    property int columns: 2
    // 0 when the owner does not know it.
    property real cellWidth: 0
    signal tapped()

    // Environment.
    readonly property var layoutScope: card.AppScopes.layoutScope
    readonly property real interfaceScale: card.layoutScope !== null ? card.layoutScope.interfaceScale : 1
    readonly property real screenWidth: card.Window.width > 0 ? card.Window.width : 1280
    readonly property real pixelRatio: card.interfaceScale > 0 ? Screen.devicePixelRatio / card.interfaceScale
                                                               : Screen.devicePixelRatio
    readonly property bool compact: CatalogCards.compact(card.screenWidth, card.pixelRatio)
    readonly property bool landscape: !card.grid && card.Window.width > card.Window.height
    readonly property bool backdrop: card.AppScopes.hasAppBackdrop
    readonly property bool dense: card.columns >= 6

    // The title's texts.
    readonly property string titleText: card.anime ? card.anime.title : ""
    readonly property string posterSource: card.anime && card.anime.poster ? String(card.anime.poster).trim() : ""
    readonly property string genreText: card.anime && card.anime.genre ? String(card.anime.genre).trim() : ""
    readonly property string typeText: card.anime && card.anime.type ? String(card.anime.type).trim() : ""
    readonly property string episodeText: card.anime && card.anime.currentEpisodeLabel
                                          ? String(card.anime.currentEpisodeLabel).trim() : ""
    readonly property var kindStyle: CatalogCards.kindBadge(card.anime)
    readonly property bool hasKindBadge: card.kindStyle.label !== undefined
    readonly property var counters: CatalogCards.counters(card.anime)
    readonly property var metrics: CatalogCards.cardMetrics(card.columns, card.cellWidth, card.compact, 14, 10.6)
    readonly property bool badgeSmall: CatalogCards.badgeSmall(card.cellWidth, card.screenWidth, card.columns,
                                                               card.compact)
    readonly property real badgeMaxWidth: CatalogCards.badgeMaxWidth(card.cellWidth, card.screenWidth, card.columns,
                                                                     card.compact)
    readonly property var listPoster: CatalogCards.listPoster(card.compact, card.landscape)
    readonly property real posterRadius: card.landscape || card.compact ? 10 : 12
    // The grid's text sizes are fractional and the home's cell heights are
    // computed from them: point sizes keep the fraction, pixel sizes do not.
    readonly property real pointsPerPixel: 72 / (card.Screen.logicalPixelDensity > 0
                                                 ? card.Screen.logicalPixelDensity * 25.4 : 96)

    implicitWidth: card.grid ? (card.cellWidth > 0 ? card.cellWidth : 160) : 360
    implicitHeight: card.grid ? gridColumn.implicitHeight : (listRow.item ? (listRow.item as Item).implicitHeight : 0)

    // --- grid: _posterAndTexts, on a panel under a backdrop (_wrapOnBackdrop)
    SoftShadow {
        objectName: "animeCardPanelShadow"
        visible: backdropPanel.visible
        width: backdropPanel.width
        height: backdropPanel.height
        cornerRadius: backdropPanel.radius
        blurRadius: 10
        offsetY: 4
        shadowOpacity: AppColors.dark ? 0.24 : 0.1
    }
    Rectangle {
        id: backdropPanel
        visible: card.grid && card.backdrop
        width: parent.width
        height: FormFactor.isDesktop ? card.height : gridColumn.implicitHeight
        radius: card.dense ? 13 : 16
        color: AppColors.themedOverlay(AppColors.dark, 0.48, 0.62)
        border.width: 1
        border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
    }
    Column {
        id: gridColumn
        visible: card.grid
        width: parent.width
        readonly property real inset: card.backdrop ? (card.dense ? 5 : 7) : 0

        Item {
            id: posterBox
            objectName: "animeCardPosterBox"
            width: parent.width
            height: width * 1.5
            // Under a backdrop the panel below carries the bottom corners:
            // the rounded clip reaches past the box, which cuts them off.
            readonly property bool topCornersOnly: card.backdrop
            clip: posterBox.topCornersOnly

            RoundedClip {
                id: posterClip
                objectName: "animeCardPosterClip"
                width: posterBox.width
                height: posterBox.height + (posterBox.topCornersOnly ? card.posterRadius : 0)
                radius: card.posterRadius
                Rectangle {
                    width: posterBox.width
                    height: posterBox.height
                    color: AppColors.surfaceNeutral
                }
                AppImage {
                    objectName: "animeGridCardPoster"
                    width: posterBox.width
                    height: posterBox.height
                    visible: card.posterSource.length > 0
                    source: card.posterSource
                    filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                    decodeWidth: AppSettings.trafficSaverEnabled ? 360 : 0
                    // A failed poster ends in the same glyph as a missing one.
                    error: posterFailed
                }
                AppIcon {
                    x: (posterBox.width - width) / 2
                    y: (posterBox.height - height) / 2
                    visible: card.posterSource.length === 0
                    name: "image_not_supported"
                    size: 40
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Column {
                objectName: "animeCardCounters"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: card.compact ? 6 : 8
                anchors.rightMargin: card.compact ? 6 : 8
                spacing: card.compact ? 3 : 4
                Repeater {
                    model: card.counters.map(c => Object.assign({"fontSize": card.compact ? 9 : 11}, c))
                    AnimeCardStatPill {
                        required property var modelData
                        anchors.right: parent ? parent.right : undefined
                        text: modelData.text
                        glyph: modelData.glyph
                        fontSize: modelData.fontSize
                    }
                }
            }
            // Only the badge a grid card shows is made: the kind's, else the episode's.
            Loader {
                id: posterBadge
                x: card.badgeSmall ? 5 : 8
                y: parent.height - height - (card.badgeSmall ? 5 : 8)
                // One binding: a separate `active` could make the old choice first.
                sourceComponent: !card.grid ? null
                                 : (card.hasKindBadge ? kindBadge : (card.episodeText.length > 0 ? episodeBadge : null))
            }
        }
        Item { width: 1; height: card.metrics.titleGap }
        Text {
            objectName: "animeGridCardTitle"
            x: gridColumn.inset
            width: parent.width - 2 * gridColumn.inset
            text: card.titleText
            color: AppColors.surfaceForeground
            font.pointSize: card.metrics.titleSize * card.pointsPerPixel
            font.weight: Font.Bold
            lineHeight: card.metrics.titleLineHeight
            maximumLineCount: card.metrics.titleLines
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Item { width: 1; height: card.metrics.genreGap; visible: card.genreText.length > 0 }
        Text {
            objectName: "animeCardGenre"
            x: gridColumn.inset
            width: parent.width - 2 * gridColumn.inset
            visible: card.genreText.length > 0
            text: qsTr(card.genreText)
            color: AppColors.outline
            font.pointSize: card.metrics.genreSize * card.pointsPerPixel
            lineHeight: card.metrics.genreLineHeight
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "animeCardType"
            x: gridColumn.inset
            topPadding: 2
            width: parent.width - 2 * gridColumn.inset
            visible: card.metrics.showType && card.typeText.length > 0
            text: qsTr(card.typeText)
            color: AppColors.primaryText
            font.pointSize: card.metrics.typeSize * card.pointsPerPixel
            lineHeight: 1.08
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item { width: 1; height: gridColumn.inset }
    }

    // The poster's badges, made by posterBadge in this file's context.
    // qmllint disable unqualified
    Component {
        id: kindBadge
        TitleKindBadge {
            badgeStyle: card.kindStyle
            small: card.badgeSmall
            maximumWidth: card.badgeMaxWidth
            width: implicitWidth
            height: implicitHeight
        }
    }
    Component {
        id: episodeBadge
        EpisodeLabelBadge {
            label: card.episodeText
            small: card.badgeSmall
            maximumWidth: card.badgeMaxWidth
            width: implicitWidth
            height: implicitHeight
        }
    }
    Component {
        id: posterFailed
        Item {
            AppIcon {
                objectName: "animeCardPosterFailed"
                anchors.centerIn: parent
                name: "image_not_supported"
                size: 40
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
    // qmllint enable unqualified

    // --- list row: made only for a list row, so the grid's cards (most
    // of the home screen's) are not made twice over. The row is made in
    // this file's context and reaches `card` from there (a bound component
    // cannot be made by a Loader in Qt 6.4).
    // qmllint disable unqualified
    Loader {
        id: listRow
        active: !card.grid
        anchors.fill: parent
        sourceComponent: Component {
            Rectangle {
                id: listPanel
                implicitHeight: Math.max(listPosterBox.height, listTexts.implicitHeight) + 12
                radius: card.posterRadius
                color: card.backdrop ? AppColors.themedOverlay(AppColors.dark, 0.54, 0.66) : AppColors.surface
                border.width: card.backdrop ? 1 : 0
                border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)

                RoundedClip {
                    id: listPosterBox
                    objectName: "animeListCardPoster"
                    x: 6
                    y: 6
                    width: card.listPoster.width
                    height: card.listPoster.height
                    radius: card.posterRadius
                    Rectangle {
                        anchors.fill: parent
                        color: AppColors.surfaceNeutral
                    }
                    AppImage {
                        anchors.fill: parent
                        visible: !card.grid && card.posterSource.length > 0
                        source: card.grid ? "" : card.posterSource
                        filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                        decodeWidth: AppSettings.trafficSaverEnabled ? 360 : 0
                        error: posterFailed
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: card.posterSource.length === 0
                        name: "image_not_supported"
                        size: 40
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                Column {
                    id: listTexts
                    x: listPosterBox.x + listPosterBox.width + (card.landscape || card.compact ? 8 : 10)
                    y: 6
                    width: Math.max(0, parent.width - x - 8)
                    readonly property bool rowOfKinds: card.landscape && (card.typeText.length > 0 || card.episodeText.length > 0)

                    Flow {
                        objectName: "animeCardStatRow"
                        width: parent.width
                        visible: card.counters.length > 0
                        spacing: card.landscape ? 5 : (card.compact ? 4 : 6)
                        bottomPadding: card.landscape ? 5 : (card.compact ? 6 : 8)
                        Repeater {
                            model: card.grid ? [] : card.counters.map(c => Object.assign({"compact": card.landscape}, c))
                            AnimeStatChip {
                                required property var modelData
                                text: modelData.text
                                glyph: modelData.glyph
                                compact: modelData.compact
                            }
                        }
                    }
                    Text {
                        objectName: "animeListCardTitle"
                        width: parent.width
                        text: card.titleText
                        color: AppColors.surfaceForeground
                        font.pixelSize: card.landscape ? (card.compact ? 15 : 16) : (card.compact ? 14 : 16)
                        font.weight: Font.Bold
                        lineHeight: card.landscape ? 1.08 : 1.0
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: card.genreText.length > 0
                        topPadding: card.landscape ? 2 : (card.compact ? 3 : 4)
                        text: qsTr(card.genreText)
                        color: AppColors.outline
                        font.pixelSize: 12
                        lineHeight: card.landscape ? 1.05 : 1.0
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: !listTexts.rowOfKinds && card.typeText.length > 0
                        topPadding: card.compact ? 4 : 6
                        text: qsTr(card.typeText)
                        color: AppColors.primaryText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Item {
                        width: 1
                        height: card.compact ? 8 : 10
                        visible: !listTexts.rowOfKinds && card.episodeText.length > 0
                    }
                    EpisodeAddedChip {
                        visible: !listTexts.rowOfKinds && card.episodeText.length > 0
                        label: card.episodeText
                        width: Math.min(implicitWidth, listTexts.width)
                    }
                    // The type and the chip on one run, 6 apart, centred on each
                    // other; wrapped, the chip goes 4 below.
                    Grid {
                        id: kindsRow
                        objectName: "animeCardKindsRow"
                        visible: listTexts.rowOfKinds
                        topPadding: 6
                        columnSpacing: 6
                        rowSpacing: 4
                        verticalItemAlignment: Grid.AlignVCenter
                        columns: card.typeText.length > 0 && card.episodeText.length > 0
                                 && kindType.implicitWidth + 6 + kindChip.implicitWidth > listTexts.width ? 1 : 2
                        Text {
                            id: kindType
                            objectName: "animeCardKindsType"
                            visible: card.typeText.length > 0
                            width: Math.min(kindType.implicitWidth, listTexts.width)
                            text: qsTr(card.typeText)
                            color: AppColors.primaryText
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            lineHeight: 1.05
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        EpisodeAddedChip {
                            id: kindChip
                            visible: card.episodeText.length > 0
                            label: card.episodeText
                            compact: true
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified

    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            card.tapped();
        }
    }

    // A MouseArea, not a TapHandler: a modal sheet above the card must
    // keep its clicks (pointer handlers see them through the popup).
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
    Rectangle {
        anchors.fill: parent
        radius: card.grid ? 16 : card.posterRadius
        color: AppColors.primary
        opacity: hover.containsMouse ? (hover.pressed ? 0.12 : 0.06) : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    FocusRing { shown: card.activeFocus; radius: (card.grid ? 16 : card.posterRadius) + 3 }
}
