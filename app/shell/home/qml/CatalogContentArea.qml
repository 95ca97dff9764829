pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// The home screen's scrolling content: the offline library, or online the
// grouped search results, the section's titles in the layout in effect, a
// progress indicator or the empty and error panel, then the loading-more
// indicator and the bottom gap. Which one shows and every size come from
// the state; the view reports its scrolling to it.
AppFlickable {
    id: view
    objectName: "homeContentScroll"
    property CatalogScreenState screenState: null
    property real lastY: 0
    readonly property real maxExtent: Math.max(0, view.contentHeight - view.height)
    readonly property int kind: view.screenState ? view.screenState.contentBody : CatalogScreenState.ProgressBody
    // Re-read on every change of the state and of the width.
    readonly property var layout: view.screenState
                                  ? (view.screenState.layoutMode, view.screenState.contentLayout(view.width))
                                  : ({})
    readonly property real topGap: view.layout.topGap !== undefined ? view.layout.topGap : 0
    readonly property real bottomGap: view.layout.bottomGap !== undefined ? view.layout.bottomGap : 12
    readonly property real fillHeight: Math.max(0, view.height - view.topGap - view.bottomGap)
    // The titles box shown last. While the body shows no titles (the next
    // list loads, or it came empty) that box keeps the rows model: an
    // emptied list drops its rows a slice per turn, and a model taken away
    // destroyed every card at once.
    property int rowsKind: CatalogScreenState.GridBody
    // The last rows of an emptied list are still going: the next list's
    // rows come after them.
    readonly property bool dropping: view.screenState !== null && view.screenState.titleRowsDropping
    readonly property bool showsNoTitles: view.kind === CatalogScreenState.ProgressBody
                                          || view.kind === CatalogScreenState.EmptyPanelBody
                                          || view.kind === CatalogScreenState.SearchEmptyPanelBody
    onKindChanged: {
        if (view.kind === CatalogScreenState.GridBody || view.kind === CatalogScreenState.ListBody
                || view.kind === CatalogScreenState.DescriptionsBody)
            view.rowsKind = view.kind;
    }
    function rowsFor(kind) {
        if (!view.screenState)
            return null;
        return view.kind === kind || (view.showsNoTitles && view.rowsKind === kind) ? view.screenState.titleRows : null;
    }

    contentWidth: view.width
    contentHeight: body.height

    // A pull down past the top reloads, when the drag began at the top:
    // one that scrolled up to it from below only stops there.
    boundsBehavior: Flickable.DragOverBounds
    readonly property real pullDisplacement: 40
    property bool pullFromTop: false
    readonly property real pull: view.pullFromTop && view.dragging ? Math.max(0, -view.contentY) : 0
    onDraggingChanged: if (view.dragging) view.pullFromTop = view.contentY <= 0
    onDragEnded: {
        const pulled = view.pullFromTop && -view.contentY > view.pullDisplacement;
        view.pullFromTop = false;
        if (pulled && view.screenState)
            view.screenState.refreshFromView();
    }

    // A size change is remembered; only a scroll may ask for the next page
    // (the grid's height arrives a polish after its titles).
    function reportExtent() {
        if (view.screenState)
            view.screenState.contentExtentChanged(view.contentY, view.maxExtent);
    }
    onContentHeightChanged: view.reportExtent()
    onHeightChanged: view.reportExtent()
    onMovementStarted: {
        if (!view.screenState)
            return;
        view.screenState.contentUserScroll(false);
        view.screenState.contentScrollStarted(view.dragging);
    }
    onContentYChanged: {
        const step = view.contentY - view.lastY;
        view.lastY = view.contentY;
        if (!view.screenState)
            return;
        // Every move is reported, not only the person's: the scroll-to-top
        // animation's arrival at the top brings a hidden header back.
        const outside = view.contentY < 0 || view.contentY > view.maxExtent;
        if (outside)
            view.screenState.contentOverscrolled(step, view.contentY, view.height, view.dragging);
        else
            view.screenState.contentScrolled(step, view.contentY, view.height, view.dragging);
        view.screenState.contentOffsetChanged(view.contentY, view.maxExtent);
    }
    onMovementEnded: {
        if (!view.screenState)
            return;
        view.screenState.contentScrollEnded();
        view.screenState.contentUserScroll(true);
    }

    NumberAnimation {
        id: toTop
        target: view
        property: "contentY"
        to: 0
        duration: 400
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    Connections {
        target: view.screenState
        function onScrollToTopRequested() {
            toTop.start();
        }
        function onContentJumpRequested(offset) {
            view.contentY = offset;
        }
    }

    Column {
        id: body
        width: view.width

        Item {
            width: body.width
            height: view.topGap
        }

        // Offline: the library of downloaded titles, made the first time
        // the body shows it and kept from then on (its search and pages
        // with it): made with every home screen, a thousand objects stood
        // hidden while online and were marked by every collection.
        IncubatedSlot {
            id: offlineSlot
            asynchronous: false
            active: view.kind === CatalogScreenState.OfflineLibraryBody
            visible: offlineSlot.active
            width: body.width
            height: offlineSlot.item ? offlineSlot.item.height : 0
            delegate: OfflineLibraryPage {
                width: body.width
                screenState: view.screenState
                side: view.layout.landscape ? 12 : 16
            }
        }

        // a. The first page or the search is under way.
        Item {
            objectName: "homeContentProgress"
            visible: view.kind === CatalogScreenState.ProgressBody
            width: body.width
            height: view.fillHeight
            AppBusyIndicator {
                anchors.centerIn: parent
                running: parent.visible
            }
        }

        // b. The grouped search results.
        Column {
            id: grouped
            objectName: "homeGroupedSearchResults"
            visible: view.kind === CatalogScreenState.GroupedBody
            width: body.width
            readonly property real cardWidth: view.layout.searchCardWidth !== undefined ? view.layout.searchCardWidth : 132
            readonly property real rowHeight: view.layout.searchRowHeight !== undefined ? view.layout.searchRowHeight : 248
            readonly property real cardHeight: view.layout.searchCardHeight !== undefined ? view.layout.searchCardHeight : 236

            Item {
                width: grouped.width
                height: headerCard.height + 24
                Rectangle {
                    id: headerCard
                    objectName: "homeGroupedSearchHeader"
                    x: 16
                    y: 12
                    width: grouped.width - 32
                    height: 64
                    radius: 14
                    color: AppColors.card
                    border.color: AppColors.outlineVariant
                    Rectangle {
                        id: globe
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: 20
                        color: AppColors.primaryContainer
                        AppIcon {
                            anchors.centerIn: parent
                            name: "travel_explore"
                            size: 22
                            color: AppColors.primaryText
                        }
                    }
                    Column {
                        x: globe.x + globe.width + 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: headerCard.width - globe.width - 36
                        spacing: 2
                        Text {
                            objectName: "homeGroupedSearchTitle"
                            width: parent.width
                            text: view.screenState ? view.screenState.groupedSearchTitle : ""
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "homeGroupedSearchCount"
                            width: parent.width
                            text: view.screenState ? view.screenState.groupedSearchCount : ""
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                    }
                }
            }
            HomeSearchSections {
                width: grouped.width
                // Not `grouped.visible`: a hidden root tab dropped the sections and made them again.
                sections: view.screenState && view.kind === CatalogScreenState.GroupedBody ? view.screenState.groupedSections : []
                cardWidth: grouped.cardWidth
                rowHeight: grouped.rowHeight
                cardHeight: grouped.cardHeight
                onOpened: animeId => view.screenState.openTitleFromContent(animeId)
            }
        }

        // c. The section's titles: grid, list or description cards.
        // The models follow the body kind (rowsFor), not the boxes' effective
        // visibility: while a page covers the home screen every item here
        // reads as hidden, and models dropped then would rebuild every card
        // when the page closes.
        Item {
            id: gridBox
            objectName: "homeSectionGrid"
            visible: view.kind === CatalogScreenState.GridBody && !view.dropping
            readonly property int columns: view.layout.columns !== undefined ? view.layout.columns : 2
            readonly property real tileWidth: view.layout.tileWidth !== undefined ? view.layout.tileWidth : 160
            readonly property real tileHeight: view.layout.tileHeight !== undefined ? view.layout.tileHeight : 290
            readonly property real side: view.layout.sideInset !== undefined ? view.layout.sideInset : 10
            readonly property real gap: view.layout.spacing !== undefined ? view.layout.spacing : 8
            width: body.width
            height: gridCells.height + (view.layout.bottomInset !== undefined ? view.layout.bottomInset : 6)
            HomeTitleCells {
                id: gridCells
                x: gridBox.side
                columns: gridBox.columns
                spacing: gridBox.gap
                rows: view.rowsFor(CatalogScreenState.GridBody)
                viewTop: view.contentY - gridBox.y
                viewBottom: gridCells.viewTop + view.height
                buffer: view.height / 2
                gridForm: true
                cardColumns: gridBox.columns
                tileWidth: gridBox.tileWidth
                tileHeight: gridBox.tileHeight
                onOpened: animeId => view.screenState.openTitleFromContent(animeId)
            }
        }
        Item {
            id: listBox
            objectName: "homeSectionList"
            visible: view.kind === CatalogScreenState.ListBody && !view.dropping
            width: body.width
            height: listRows.height + 6
            HomeTitleCells {
                id: listRows
                x: 8
                columns: 1
                spacing: 6
                rows: view.rowsFor(CatalogScreenState.ListBody)
                viewTop: view.contentY - listBox.y
                viewBottom: listRows.viewTop + view.height
                buffer: view.height / 2
                gridForm: false
                cardColumns: 1
                tileWidth: listBox.width - 16
                onOpened: animeId => view.screenState.openTitleFromContent(animeId)
            }
        }
        Item {
            id: descriptionBox
            objectName: "homeSectionDescriptions"
            visible: view.kind === CatalogScreenState.DescriptionsBody && !view.dropping
            readonly property real side: view.layout.descriptionInset !== undefined ? view.layout.descriptionInset : 8
            width: body.width
            height: descriptionRows.height + 6
            HomeDescriptionCells {
                id: descriptionRows
                x: descriptionBox.side
                width: descriptionBox.width - 2 * descriptionBox.side
                spacing: 10
                rows: view.rowsFor(CatalogScreenState.DescriptionsBody)
                viewTop: view.contentY - descriptionBox.y
                viewBottom: descriptionRows.viewTop + view.height
                buffer: view.height / 2
                onOpened: animeId => view.screenState.openTitleFromContent(animeId)
            }
        }

        // d, e. Nothing to show: the section's error or the empty state.
        Item {
            id: panelBox
            visible: view.kind === CatalogScreenState.EmptyPanelBody
                     || view.kind === CatalogScreenState.SearchEmptyPanelBody
            width: body.width
            height: view.fillHeight
            LoadErrorPanel {
                objectName: "homeContentPanel"
                anchors.fill: parent
                anchors.margins: 16
                title: view.screenState ? view.screenState.panelTitle : ""
                details: view.screenState ? view.screenState.panelDetails : undefined
                icon: view.screenState ? view.screenState.panelIcon : "wifi_off"
                showTips: view.screenState ? view.screenState.panelShowTips : false
                retryEnabled: true
                retryLabel: qsTr("Обновить")
                onRetried: view.screenState.retryContentPanel()
            }
        }

        Item {
            objectName: "homeLoadingMore"
            visible: view.screenState !== null && view.screenState.isLoadingMore
                     && view.kind !== CatalogScreenState.OfflineLibraryBody
            width: body.width
            height: moreIndicator.height + 24
            AppBusyIndicator {
                id: moreIndicator
                anchors.centerIn: parent
                running: parent.visible
            }
        }

        Item {
            width: body.width
            height: view.bottomGap
        }
    }
}
