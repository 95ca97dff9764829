pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.MyList
import Quorvinel.Shell.MyList

// One status page: progress, the error or empty panels, or the titles as
// rows or cards with the next page's progress at the end.
Item {
    id: page
    objectName: "my-list-status-" + page.listType
    property int listType: 6
    property string searchText: ""
    property int sortMode: 0
    property bool isCurrent: false
    property string layoutMode: MyListViews.normalizeLayoutMode(AppSettings.myListLayoutMode)
    property int changeSequence: 0
    property var changeTitleId: 0
    property int changeFrom: 0
    property int changeTo: 0
    // TV: where the focus goes back to from the tab (the screen's search button).
    property Item returnFocusItem: null
    property bool refocusPending: false
    signal statusChanged(var titleId, int fromStatus, int toStatus)
    readonly property alias tabState: pageState
    readonly property bool grid: page.layoutMode !== "list"
    readonly property int columns: MyListViews.gridColumns(page.layoutMode, FormFactor.isDesktop, page.width)
    // Between cards: 10 with two columns, 9 with more; none between rows' cells.
    readonly property real gap: !page.grid ? 0 : page.columns > 2 ? 9 : 10
    readonly property real cardWidth: Math.max(0, (page.width - 24 - (page.columns - 1) * page.gap) / page.columns)
    readonly property var cardSize: MyListViews.cardSize(page.cardWidth, page.columns >= 3)
    readonly property real cardHeight: page.cardSize.height
    // The view that shows the titles: rows take their own height, cards the grid's.
    readonly property Flickable titlesView: page.grid ? list : rows

    MyListStatusTabState {
        id: pageState
        view: page
        listType: page.listType
        searchText: page.searchText
        sortMode: page.sortMode
        isActive: page.isCurrent
        onStatusChanged: (titleId, fromStatus, toStatus) => page.statusChanged(titleId, fromStatus, toStatus)
        onRestoreOffsetRequested: offset => Qt.callLater(() => {
            const view = page.titlesView;
            const target = pageState.restoreTarget(offset, view.contentY, view.contentHeight - view.height);
            if (target >= 0)
                view.contentY = target;
        })
    }
    Component.onCompleted: pageState.start()
    Component.onDestruction: pageState.dispose()
    onChangeSequenceChanged: pageState.setLastStatusChange(page.changeSequence, page.changeTitleId, page.changeFrom, page.changeTo)

    BusyIndicator {
        objectName: "my-list-loading"
        anchors.centerIn: parent
        visible: pageState.display === MyListStatusTabState.Loading
        running: visible
    }
    LoadErrorPanel {
        id: errorPanel
        objectName: "my-list-error"
        anchors.fill: parent
        visible: pageState.display === MyListStatusTabState.Error
        title: pageState.panelTitle
        details: pageState.panelDetails
        icon: "wifi_off"
        retryEnabled: true
        onRetried: pageState.refreshAllFromView()
        // Pulled down, it loads again, as the titles do.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (errorPanel.contentY < -70) pageState.refreshAllFromView()
    }
    // The empty and searching panels, pulled down like the titles.
    AppFlickable {
        id: panelBody
        objectName: "my-list-panel-body"
        anchors.fill: parent
        visible: pageState.display === MyListStatusTabState.Empty || pageState.display === MyListStatusTabState.Preparing
                 || pageState.display === MyListStatusTabState.NothingFound
        contentHeight: Math.max(panelBody.height, panel.implicitHeight + 48)
        // Content no taller than the view: still pulled vertically.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (panelBody.contentY < -70) pageState.refreshAllFromView()
        Column {
            id: panel
            objectName: "my-list-panel"
            x: (panelBody.width - panel.width) / 2
            y: Math.max(24, (panelBody.contentHeight - panel.implicitHeight) / 2)
            width: Math.min(page.width - 48, 420)
            spacing: 10
            BusyIndicator {
                visible: pageState.display === MyListStatusTabState.Preparing
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                visible: pageState.display === MyListStatusTabState.Preparing
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pageState.preparingLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
            }
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: pageState.display === MyListStatusTabState.Empty ? "favorite_border"
                    : pageState.display === MyListStatusTabState.Preparing ? "search" : "search_off"
                size: 40
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pageState.panelTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pageState.panelDetails
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
            }
            Button {
                visible: pageState.display !== MyListStatusTabState.Preparing
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Обновить")
                onClicked: pageState.refreshAllFromView()
            }
        }
    }

    GridView {
        id: list
        bottomMargin: gridEnd.height
        objectName: page.grid ? "my-list-titles" : ""
        anchors.fill: parent
        anchors.leftMargin: 12
        // Each cell carries the gap after its card, the last one too, past the edge.
        anchors.rightMargin: 12 - page.gap
        visible: page.grid && pageState.display === MyListStatusTabState.Titles
        clip: true
        model: page.grid ? pageState.visibleTitles : []
        cellWidth: page.cardWidth + page.gap
        cellHeight: page.cardHeight + page.gap
        boundsBehavior: Flickable.DragOverBounds
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: event => page.handleTvKey(event)
        onContentYChanged: if (page.grid) pageState.listScrolled(list.contentY, Math.max(0, list.contentHeight - list.height))
        onDragEnded: if (list.contentY < -70) pageState.refreshAllFromView()
        ScrollBar.vertical: AppScrollBar {}
        delegate: Item {
            id: cell
            required property var modelData
            required property int index
            width: list.cellWidth
            height: list.cellHeight
            MyListGridCard {
                width: page.cardWidth
                height: page.cardHeight
                title: cell.modelData
                compact: page.columns >= 3
                pinned: pageState.pinnedIdList.indexOf(cell.modelData.id) >= 0
                pinsLoading: pageState.pinsLoading
                onOpenRequested: pageState.openTitleAt(cell.index)
                onMenuChosen: value => page.menuChosen(cell.index, value)
            }
        }
        ItemViewEnd {
            id: gridEnd
            view: list
            height: pageState.loadingMore || pageState.hasMore ? 56 : 12
            BusyIndicator {
                anchors.centerIn: parent
                visible: pageState.loadingMore
                running: visible
                width: 28
                height: 28
            }
        }
    }

    ListView {
        id: rows
        objectName: page.grid ? "" : "my-list-titles"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: !page.grid && pageState.display === MyListStatusTabState.Titles
        clip: true
        model: page.grid ? [] : pageState.visibleTitles
        spacing: 10
        boundsBehavior: Flickable.DragOverBounds
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: event => page.handleTvKey(event)
        onContentYChanged: if (!page.grid) pageState.listScrolled(rows.contentY, Math.max(0, rows.contentHeight - rows.height))
        onDragEnded: if (rows.contentY < -70) pageState.refreshAllFromView()
        ScrollBar.vertical: AppScrollBar {}
        // Each row as high as its poster or its texts, whichever is taller.
        delegate: MyListRow {
            required property var modelData
            required property int index
            width: rows.width
            height: implicitHeight
            title: modelData
            pinned: pageState.pinnedIdList.indexOf(modelData.id) >= 0
            pinsLoading: pageState.pinsLoading
            onOpenRequested: pageState.openTitleAt(index)
            onMenuChosen: value => page.menuChosen(index, value)
        }
        bottomMargin: rowsEnd.height
        ItemViewEnd {
            id: rowsEnd
            view: rows
            height: pageState.loadingMore || pageState.hasMore ? 56 : 12
            BusyIndicator {
                anchors.centerIn: parent
                visible: pageState.loadingMore
                running: visible
                width: 28
                height: 28
            }
        }
    }

    // The pull of whichever view shows, drawn from the page's top down.
    PullRefreshArc {
        objectName: "my-list-pull-arc"
        anchors.horizontalCenter: parent.horizontalCenter
        pull: list.visible ? -list.contentY - list.topMargin
            : rows.visible ? -rows.contentY - rows.topMargin
            : errorPanel.visible ? -errorPanel.contentY
            : panelBody.visible ? -panelBody.contentY : 0
    }

    // TV: the scroll-to-top button over the bottom-right corner.
    Rectangle {
        id: scrollTopButton
        objectName: "tvMyListScrollTop"
        visible: FormFactor.isTv && (pageState.showScrollTop || scrollTopButton.activeFocus)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 18
        width: 62
        height: 62
        radius: 31
        color: scrollTopButton.activeFocus ? AppColors.primary : AppColors.surface
        border.width: scrollTopButton.activeFocus ? 3 : 1
        border.color: scrollTopButton.activeFocus ? AppColors.primaryForeground : AppColors.outlineVariant
        Keys.onReturnPressed: page.scrollToTop()
        Keys.onEnterPressed: page.scrollToTop()
        Keys.onSelectPressed: page.scrollToTop()
        TapHandler {
            onTapped: page.scrollToTop()
        }
        AppIcon {
            anchors.centerIn: parent
            name: "keyboard_double_arrow_up"
            size: 28
            color: scrollTopButton.activeFocus ? AppColors.primaryForeground : AppColors.surfaceForeground
        }
    }
    NumberAnimation {
        id: scrollTopAnimation
        target: page.titlesView
        property: "contentY"
        duration: 320
        easing.type: Easing.OutCubic
    }
    Connections {
        target: page.Window.window
        enabled: page.refocusPending
        function onFrameSwapped() {
            page.refocusPending = false;
            const back = page.returnFocusItem;
            if (back && back.visible && back.enabled)
                back.forceActiveFocus();
        }
    }
    function scrollToTop() {
        scrollTopAnimation.stop();
        scrollTopAnimation.to = page.titlesView.originY;
        scrollTopAnimation.start();
        page.refocusPending = true;
    }
    // Right moves onto the shown button, left leaves it; other keys pass on.
    // The list asks first, before its own arrow navigation.
    Keys.onPressed: event => page.handleTvKey(event)
    function handleTvKey(event: KeyEvent) {
        if (!FormFactor.isTv)
            return;
        if (event.key === Qt.Key_Right && scrollTopButton.visible && !scrollTopButton.activeFocus) {
            scrollTopButton.forceActiveFocus();
            event.accepted = true;
        } else if (event.key === Qt.Key_Left && scrollTopButton.activeFocus) {
            const previous = scrollTopButton.nextItemInFocusChain(false);
            if (previous && previous !== scrollTopButton)
                previous.forceActiveFocus();
            else if (page.returnFocusItem)
                page.returnFocusItem.forceActiveFocus();
            event.accepted = true;
        }
    }

    // The menu's values: a status code, 0 to remove, 999 to pin or unpin.
    function menuChosen(index, value) {
        if (value === 999)
            pageState.togglePinnedAt(index);
        else
            pageState.changeStatusAt(index, value);
    }
}
