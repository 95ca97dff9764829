pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The director rankings in place of the landing: the catalog of directors
// with a title in a finished tournament's top 10, or one director's best or
// worst results. Only the year is shared with the screen.
Item {
    id: page
    required property TournamentsScreenState host
    property bool showEntitySwitch: false
    property bool reserveNavBarSpace: false
    property var headerActions: []
    onHeaderActionsChanged: page.placeHeaderActions()
    function placeHeaderActions() {
        for (let i = 0; i < page.headerActions.length; ++i)
            page.headerActions[i].parent = catalogActions;
    }
    readonly property var palette: DirectorViews.palette(AppColors.dark)
    readonly property real margin: page.width >= 680 ? 22 : 14
    readonly property real contentWidth: Math.max(0, page.width - 2 * page.margin)
    readonly property var catalog: rankings.catalog
    readonly property var results: rankings.results
    readonly property bool open: rankings.directorOpen
    // Room below the content: clear of the phone's floating navigation bar
    // when the page is the root's tab and the bar shows, else 32.
    readonly property real bottomSpace: page.reserveNavBarSpace && page.FormFactor.navBarContentPadding > 0
                                        ? page.FormFactor.navBarContentPadding + 18 : 32

    objectName: "tournament-director-rankings"

    readonly property DirectorRankingsScreenState rankings: DirectorRankingsScreenState {
        initialYear: page.host.yearFilterValue
        onYearChosen: year => page.host.selectYearFilter(year)
    }
    // Each time the page is shown it starts afresh from the screen's year.
    onVisibleChanged: if (page.visible) page.rankings.start()
    // The ranking comes through the screen's loaders.
    Component.onCompleted: {
        page.host.handDirectorLoaders(page.rankings);
        if (page.visible)
            page.rankings.start();
    }

    Flickable {
        id: scroll
        objectName: page.open ? "director-results-scroll" : "director-catalog-scroll"
        anchors.fill: parent
        clip: true
        contentHeight: Math.max(content.y + content.height + page.bottomSpace, scroll.height + 1)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: AppScrollBar {}
        onDragEnded: {
            if (scroll.contentY < -72)
                page.rankings.refresh();
        }
        // Each view opens at its top.
        onObjectNameChanged: scroll.contentY = 0

        AppBusyIndicator {
            x: (scroll.width - width) / 2
            y: 4
            width: 30
            height: 30
            visible: page.rankings.refreshing
            running: visible
        }

        Column {
            id: content
            objectName: "tournament-director-content"
            x: page.margin
            y: 20
            width: page.contentWidth
            spacing: 16

            // --- the catalog ---
            Row {
                visible: !page.open
                width: parent.width
                spacing: 14
                Rectangle {
                    width: 52
                    height: 52
                    radius: 16
                    gradient: Gradient {
                        GradientStop { position: 0; color: page.palette.accent }
                        GradientStop { position: 1; color: page.palette.best }
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        name: "movie"
                        size: 26
                        color: "white"
                    }
                }
                Column {
                    width: parent.width - 66 - catalogActions.width
                    spacing: 4
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: qsTr("Режиссёры в топ-10")
                        color: page.palette.text
                        font.pixelSize: 24
                        font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: qsTr("Лучшие и худшие результаты их аниме в завершённых турнирах")
                        color: page.palette.mutedText
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                Row {
                    id: catalogActions
                    spacing: 8
                    Component.onCompleted: page.placeHeaderActions()
                }
            }
            Rectangle {
                visible: !page.open && page.showEntitySwitch
                width: parent.width
                height: switchRow.height + 24
                radius: 18
                color: page.palette.panel
                border.color: page.palette.cardBorder
                Flickable {
                    x: 12
                    y: 12
                    width: parent.width - 24
                    height: switchRow.height
                    contentWidth: switchRow.width
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    Row {
                        id: switchRow
                        spacing: 8
                        DirectorKindChip {
                            icon: "movie_filter"
                            label: qsTr("Аниме")
                            palette: page.palette
                            onTapped: page.host._selectParticipantType("anime")
                        }
                        DirectorKindChip {
                            icon: "face"
                            label: qsTr("Персонажи")
                            palette: page.palette
                            onTapped: page.host._selectParticipantType("person")
                        }
                        DirectorKindChip {
                            icon: "videocam"
                            label: qsTr("Режиссёры")
                            selected: true
                            palette: page.palette
                        }
                        DirectorYearFilter {
                            objectName: "director-year-filter"
                            palette: page.palette
                            year: page.rankings.year
                            years: page.rankings.yearOptions
                            onYearChosen: year => page.rankings.setYear(year)
                        }
                    }
                }
            }
            Rectangle {
                visible: !page.open
                width: parent.width
                height: explanation.implicitHeight + 28
                radius: 16
                color: page.palette.panel
                border.color: page.palette.cardBorder
                Text {
                    id: explanation
                    x: 14
                    y: 14
                    width: parent.width - 28
                    textFormat: Text.PlainText
                    text: qsTr("В каталог попадают режиссёры, у которых хотя бы одно аниме вошло в топ-10. Выше тот, у кого больше попаданий; при равенстве учитываются занятые места. Откройте карточку, чтобы сравнить лучшие и худшие результаты.")
                    color: page.palette.mutedText
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
            Column {
                id: catalogColumn
                width: parent.width
                visible: !page.open
                spacing: 14
                readonly property var rows: page.catalog.rows ?? []
                readonly property bool listed: rows.length > 0
                readonly property string bodyCase: {
                    if (page.catalog.loading && !listed) return "loading";
                    if (page.catalog.hasError && !listed) return "error";
                    if (!page.catalog.available && !listed) return "unavailable";
                    if (!listed && page.catalog.indexingPending >= 1) return "collecting";
                    return listed ? "grid" : "empty";
                }
                DirectorRankingPlaceholder {
                    visible: catalogColumn.bodyCase === "loading"
                    width: parent.width
                    screenWidth: page.width
                }
                DirectorMessagePanel {
                    objectName: "director-catalog-" + catalogColumn.bodyCase
                    visible: catalogColumn.bodyCase !== "loading" && catalogColumn.bodyCase !== "grid"
                    width: parent.width
                    palette: page.palette
                    icon: ({ error: "cloud_off", unavailable: "sync_problem", collecting: "search", empty: "movie" })[catalogColumn.bodyCase] ?? "info"
                    title: ({ error: qsTr("Не удалось загрузить режиссёров"), unavailable: qsTr("Индекс режиссёров временно недоступен"),
                              collecting: qsTr("Собираем историю турниров"), empty: qsTr("Пока нет режиссёров в топ-10") })[catalogColumn.bodyCase] ?? ""
                    message: {
                        switch (catalogColumn.bodyCase) {
                        case "error": return page.catalog.errorText;
                        case "unavailable": return page.catalog.indexMessage;
                        case "collecting": return AppTexts.fill(qsTr("Индексируем завершённые турниры небольшими пакетами, чтобы не перегружать базу. Осталось: {count}."), { count: page.catalog.indexingPending });
                        default: return page.rankings.year > 0
                                 ? AppTexts.fill(qsTr("За {year} год режиссёров с аниме в итоговом топ-10 пока нет."), { year: page.rankings.year })
                                 : qsTr("Здесь появятся режиссёры, у которых хотя бы одно аниме вошло в итоговый топ-10.");
                        }
                    }
                    hasAction: catalogColumn.bodyCase !== "empty"
                    actionLabel: catalogColumn.bodyCase === "collecting" ? qsTr("Обновить") : qsTr("Повторить")
                    onAction: page.rankings.loadDirectors(true)
                }
                Flow {
                    id: grid
                    visible: catalogColumn.bodyCase === "grid"
                    width: parent.width
                    spacing: 14
                    readonly property int columns: page.rankings.columns(width)
                    readonly property real cell: (width - (columns - 1) * 14) / columns
                    Repeater {
                        model: catalogColumn.rows
                        delegate: DirectorRankCard {
                            id: rankCard
                            required property var modelData
                            objectName: "director-card-" + rankCard.modelData.directorKey
                            width: grid.cell
                            row: rankCard.modelData
                            place: rankCard.modelData.rank
                            palette: page.palette
                            activeFocusOnTab: true
                            Keys.onReturnPressed: rankCard.tapped()
                            Keys.onSpacePressed: rankCard.tapped()
                            onTapped: page.rankings.openDirector(rankCard.modelData.directorKey)
                            FocusRing { shown: rankCard.activeFocus }
                        }
                    }
                }
                DirectorErrorBanner {
                    visible: page.catalog.hasError && catalogColumn.listed
                    width: parent.width
                    palette: page.palette
                    message: page.catalog.errorText
                    onRetry: page.rankings.loadDirectors(true)
                }
                DirectorLoadMoreButton {
                    objectName: "director-catalog-load-more"
                    visible: page.catalog.hasMore || page.catalog.loadingMore
                    width: parent.width
                    palette: page.palette
                    loading: page.catalog.loadingMore
                    label: qsTr("Показать ещё режиссёров")
                    onPressed: page.rankings.loadDirectors(false)
                }
            }

            // --- one director ---
            Item {
                visible: page.open
                width: parent.width
                height: Math.max(backButton.height, nameColumn.implicitHeight)
                Rectangle {
                    id: backButton
                    objectName: "director-results-back"
                    width: backRow.width + 28
                    height: 40
                    radius: 20
                    color: backArea.containsMouse ? Qt.alpha(page.palette.accent, 0.16) : page.palette.chipFill
                    border.width: backButton.activeFocus ? 2 : 1
                    border.color: backButton.activeFocus ? AppColors.primaryText : page.palette.chipBorder
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("К списку режиссёров")
                    Keys.onReturnPressed: page.rankings._closeDirector()
                    Keys.onSpacePressed: page.rankings._closeDirector()
                    Row {
                        id: backRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow_back"
                            size: 18
                            color: page.palette.text
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: qsTr("К списку режиссёров")
                            color: page.palette.text
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                    MouseArea {
                        id: backArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.rankings._closeDirector()
                    }
                }
                Column {
                    id: nameColumn
                    anchors.left: backButton.right
                    anchors.leftMargin: 14
                    anchors.right: resultsYear.left
                    anchors.rightMargin: 14
                    spacing: 2
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: page.results.name ?? ""
                        color: page.palette.text
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: AppTexts.fill(qsTr("{count} аниме в итоговых топ-10"), { count: page.results.animeCount ?? 0 })
                        color: page.palette.mutedText
                        font.pixelSize: 13
                    }
                }
                DirectorYearFilter {
                    id: resultsYear
                    anchors.right: parent.right
                    palette: page.palette
                    year: page.rankings.year
                    years: page.rankings.yearOptions
                    onYearChosen: year => page.rankings.setYear(year)
                }
            }
            DirectorModeToggle {
                visible: page.open
                width: Math.min(parent.width, 480)
                height: implicitHeight > 0 ? implicitHeight : 44
                palette: page.palette
                mode: page.rankings.mode
                bestCount: page.results.bestCount ?? 0
                worstCount: page.results.worstCount ?? 0
                onSwitched: mode => page.rankings._switchMode(mode)
            }
            Column {
                id: resultsColumn
                width: parent.width
                visible: page.open
                spacing: 12
                readonly property var items: page.results.items ?? []
                readonly property bool listed: items.length > 0
                readonly property string bodyCase: {
                    if (page.results.loading && !listed) return "loading";
                    if (page.results.hasError && !listed) return "error";
                    if (!page.results.available && !listed) return "unavailable";
                    if (!listed && page.results.indexingPending >= 1) return "collecting";
                    return listed ? "list" : "empty";
                }
                DirectorResultsPlaceholder {
                    visible: resultsColumn.bodyCase === "loading"
                    width: parent.width
                }
                DirectorMessagePanel {
                    objectName: "director-results-" + resultsColumn.bodyCase
                    visible: resultsColumn.bodyCase !== "loading" && resultsColumn.bodyCase !== "list"
                    width: parent.width
                    palette: page.palette
                    icon: ({ error: "cloud_off", unavailable: "sync_problem", collecting: "search", empty: "movie" })[resultsColumn.bodyCase] ?? "info"
                    title: {
                        switch (resultsColumn.bodyCase) {
                        case "error": return qsTr("Не удалось загрузить результаты");
                        case "unavailable": return qsTr("Результаты временно недоступны");
                        case "collecting": return qsTr("Ещё собираем результаты");
                        default: return page.rankings.mode === "worst" ? qsTr("Нет худших результатов") : qsTr("Нет лучших результатов");
                        }
                    }
                    message: {
                        switch (resultsColumn.bodyCase) {
                        case "error": return page.results.errorText;
                        case "unavailable": return page.results.indexMessage;
                        case "collecting": return qsTr("История индексируется небольшими пакетами. Обновите список через несколько секунд.");
                        default: return page.rankings.year > 0
                                 ? AppTexts.fill(qsTr("За {year} год подходящих результатов пока нет."), { year: page.rankings.year })
                                 : qsTr("Для этого режиссёра пока нет подходящих итогов турниров.");
                        }
                    }
                    hasAction: resultsColumn.bodyCase !== "empty"
                    actionLabel: resultsColumn.bodyCase === "collecting" ? qsTr("Обновить") : qsTr("Повторить")
                    onAction: page.rankings.loadResults(true)
                }
                Repeater {
                    model: resultsColumn.bodyCase === "list" ? resultsColumn.items : []
                    delegate: DirectorTournamentResultRow {
                        id: resultRow
                        required property var modelData
                        objectName: "director-anime-" + resultRow.modelData.tournamentId + "-" + resultRow.modelData.sourcePostId
                        width: page.contentWidth
                        result: resultRow.modelData
                        palette: page.palette
                        compact: page.contentWidth < 680
                        tappable: resultRow.modelData.sourcePostId >= 1
                        onTapped: TournamentEntryAnime.open(page, resultRow.modelData.sourcePostId, resultRow.modelData.title)
                    }
                }
                DirectorErrorBanner {
                    visible: page.results.hasError && resultsColumn.listed
                    width: parent.width
                    palette: page.palette
                    message: page.results.errorText
                    onRetry: page.rankings.loadResults(true)
                }
                DirectorLoadMoreButton {
                    objectName: "director-anime-load-more"
                    visible: page.results.hasMore || page.results.loadingMore
                    width: parent.width
                    palette: page.palette
                    loading: page.results.loadingMore
                    label: AppTexts.fill(qsTr("Показать ещё {count}"), { count: 2 })
                    onPressed: page.rankings.loadResults(false)
                }
            }
        }
    }
}
