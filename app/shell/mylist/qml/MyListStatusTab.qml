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
    signal statusChanged(var titleId, int fromStatus, int toStatus)
    readonly property alias tabState: state
    readonly property bool grid: page.layoutMode !== "list"
    readonly property int columns: MyListViews.gridColumns(page.layoutMode, FormFactor.isDesktop, page.width - 24)

    MyListStatusTabState {
        id: state
        view: page
        listType: page.listType
        searchText: page.searchText
        sortMode: page.sortMode
        isActive: page.isCurrent
        onStatusChanged: (titleId, fromStatus, toStatus) => page.statusChanged(titleId, fromStatus, toStatus)
        onRestoreOffsetRequested: offset => Qt.callLater(() => {
            const limit = Math.max(0, list.contentHeight - list.height);
            const target = Math.min(offset, limit);
            if (Math.abs(list.contentY - target) > 0.5)
                list.contentY = target;
        })
    }
    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()
    onChangeSequenceChanged: state.setLastStatusChange(page.changeSequence, page.changeTitleId, page.changeFrom, page.changeTo)

    BusyIndicator {
        objectName: "my-list-loading"
        anchors.centerIn: parent
        visible: state.display === MyListStatusTabState.Loading
        running: visible
    }
    LoadErrorPanel {
        objectName: "my-list-error"
        anchors.fill: parent
        visible: state.display === MyListStatusTabState.Error
        title: state.panelTitle
        details: state.panelDetails
        icon: "wifi_off"
        retryEnabled: true
        onRetried: state.refreshAllFromView()
    }
    Column {
        objectName: "my-list-panel"
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 420)
        spacing: 10
        visible: state.display === MyListStatusTabState.Empty || state.display === MyListStatusTabState.Preparing
                 || state.display === MyListStatusTabState.NothingFound
        BusyIndicator {
            visible: state.display === MyListStatusTabState.Preparing
            running: visible
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            visible: state.display === MyListStatusTabState.Preparing
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: state.preparingLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
        }
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: state.display === MyListStatusTabState.Empty ? "favorite_border"
                : state.display === MyListStatusTabState.Preparing ? "search" : "search_off"
            size: 40
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: state.panelTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: state.panelDetails
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
        }
        Button {
            visible: state.display !== MyListStatusTabState.Preparing
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Обновить")
            onClicked: state.refreshAllFromView()
        }
    }

    GridView {
        id: list
        objectName: "my-list-titles"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: state.display === MyListStatusTabState.Titles
        clip: true
        model: state.visibleTitles
        cellWidth: page.grid ? Math.floor(list.width / Math.max(1, page.columns)) : list.width
        cellHeight: page.grid ? cellWidth * 1.9 : 132
        boundsBehavior: Flickable.DragOverBounds
        onContentYChanged: state.listScrolled(list.contentY, Math.max(0, list.contentHeight - list.height))
        onDragEnded: if (list.contentY < -70) state.refreshAllFromView()
        ScrollBar.vertical: AppScrollBar {}
        delegate: Item {
            id: cell
            required property var modelData
            required property int index
            width: list.cellWidth
            height: list.cellHeight
            MyListRow {
                visible: !page.grid
                anchors.fill: parent
                anchors.margins: 4
                title: cell.modelData
                pinned: state.pinnedIdList.indexOf(cell.modelData.id) >= 0
                onOpenRequested: state.openTitleAt(cell.index)
                onMenuChosen: value => page.menuChosen(cell.index, value)
            }
            MyListGridCard {
                visible: page.grid
                anchors.fill: parent
                anchors.margins: 5
                title: cell.modelData
                compact: page.columns >= 3
                pinned: state.pinnedIdList.indexOf(cell.modelData.id) >= 0
                onOpenRequested: state.openTitleAt(cell.index)
                onMenuChosen: value => page.menuChosen(cell.index, value)
            }
        }
        footer: Item {
            width: list.width
            height: state.loadingMore || state.hasMore ? 56 : 12
            BusyIndicator {
                anchors.centerIn: parent
                visible: state.loadingMore || state.hasMore
                running: visible
                width: 28
                height: 28
            }
        }
    }

    // The menu's values: a status code, 0 to remove, 999 to pin or unpin.
    function menuChosen(index, value) {
        if (value === 999)
            state.togglePinnedAt(index);
        else
            state.changeStatusAt(index, value);
    }
}
