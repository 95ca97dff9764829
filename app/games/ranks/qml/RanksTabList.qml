pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One tab's list: a spinner while the first load runs, the error panel or
// the no-data card without rows, else the podium of the first three and
// the rows below it. It always scrolls, so it can be pulled to refresh.
AppFlickable {
    id: list
    // The state's map of the tab.
    property var tab: ({})
    property real topGap: 12
    property string keyPrefix: "ranks-"
    signal refreshed()
    signal opened(real userId)

    readonly property bool loading: list.tab.loading === true
    readonly property int rowCount: list.tab.rowCount ?? 0
    readonly property var podium: list.tab.podium ?? []
    readonly property var rows: list.tab.rows ?? []

    // A requested scroll, applied again while the rows are still being laid
    // out, until the user moves the list.
    property real pendingOffset: -1
    property int pendingIndex: -1

    function scrollToRow(offset: real, index: int) {
        list.pendingOffset = offset;
        list.pendingIndex = index;
        list.applyPendingScroll();
    }
    // The offset that puts the row of list position `index` 120 below the
    // top. The fixed offset assumes a podium block of 494; this podium is
    // lower, and the fixed offset would scroll the row out of sight above,
    // so a row below the podium is placed by where it really lies. The
    // podium's own places keep the fixed offset.
    function offsetFor(index: int, offset: real): real {
        const podiumShown = list.podium.length === 3;
        if (podiumShown && index < 3)
            return offset;
        const row = rowsRepeater.itemAt(podiumShown ? index - 3 : index);
        if (!row)
            return offset;
        return Math.max(0, row.mapToItem(list.contentItem, 0, 0).y - 120);
    }
    function applyPendingScroll() {
        if (list.pendingOffset < 0)
            return;
        // Never past the list's end: a short list stops at its bottom.
        const wanted = list.offsetFor(list.pendingIndex, list.pendingOffset);
        const target = Math.max(0, Math.min(wanted, Math.max(0, list.contentHeight - list.height)));
        if (scroller.running && scroller.to === target)
            return;
        scroller.to = target;
        scroller.restart();
    }

    // Keyboard focus moving through the rows keeps the focused one in view.
    function ensureVisible(item: Item) {
        const y = item.mapToItem(list.contentItem, 0, 0).y;
        list.pendingOffset = -1;
        if (y < list.contentY)
            list.contentY = Math.max(0, y - 12);
        else if (y + item.height > list.contentY + list.height)
            list.contentY = Math.min(y + item.height + 12 - list.height, Math.max(0, list.contentHeight - list.height));
    }

    onMovementStarted: list.pendingOffset = -1
    onContentHeightChanged: list.applyPendingScroll()
    Connections {
        target: rowsColumn
        function onYChanged() { list.applyPendingScroll(); }
    }

    contentHeight: Math.max(body.implicitHeight + list.topGap + 18, list.height + 1)
    boundsBehavior: Flickable.DragOverBounds
    // A pull beyond 70 at the top reloads.
    onDragEnded: if (list.contentY < -70) list.refreshed()

    // Shows the pull, at the list's top edge, outside its scrolling.
    PullRefreshArc {
        objectName: list.keyPrefix + "pull-arc"
        parent: list
        anchors.horizontalCenter: parent.horizontalCenter
        pull: -list.contentY
    }

    NumberAnimation {
        id: scroller
        target: list
        property: "contentY"
        duration: 420
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }

    BusyIndicator {
        objectName: list.keyPrefix + "loading"
        visible: list.loading && list.rowCount === 0
        running: visible
        x: (list.width - width) / 2
        y: Math.max(24, (list.height - height) / 2)
    }

    Column {
        id: body
        x: 12
        y: list.topGap
        width: list.width - 24
        spacing: 0

        LoadErrorPanel {
            objectName: list.keyPrefix + "error"
            visible: list.rowCount === 0 && !list.loading && list.tab.hasError === true
            width: body.width
            height: visible ? implicitHeight : 0
            title: qsTrId("load_failed")
            details: list.tab.error ?? ""
            icon: "error_outline"
            padding: 0
            retryEnabled: true
            onRetried: list.refreshed()
        }
        RanksInfoCard {
            objectName: list.keyPrefix + "empty"
            visible: list.rowCount === 0 && !list.loading && list.tab.hasError !== true
            width: body.width
            icon: "leaderboard"
            title: qsTrId("no_data_yet")
            subtitle: qsTrId("ranks_no_data_subtitle")
        }
        RanksPodium {
            id: podiumView
            objectName: list.keyPrefix + "podium"
            visible: list.podium.length === 3
            width: body.width
            cards: list.podium
            keyPrefix: list.keyPrefix
            onOpened: userId => list.opened(userId)
            onFocusedIn: list.ensureVisible(podiumView)
        }
        Item {
            visible: list.podium.length === 3
            width: body.width
            height: 26
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 2
                radius: 1
                color: AppColors.outlineVariant
            }
        }
        RanksInfoCard {
            objectName: list.keyPrefix + "top3"
            visible: list.podium.length === 3 && list.rows.length === 0
            width: body.width
            icon: "rocket_launch"
            title: qsTrId("ranks_top3_only")
            subtitle: qsTrId("ranks_top3_only_subtitle")
        }
        Column {
            id: rowsColumn
            width: body.width
            spacing: 8
            // By count: a refresh or a user's frame arriving updates the rows
            // in place, so the focused row keeps its focus and the boxes
            // animate their changes.
            Repeater {
                id: rowsRepeater
                model: list.rows.length
                delegate: RankingRowView {
                    id: rankRow
                    required property int index
                    objectName: list.keyPrefix + "row-" + index
                    onFocusedIn: list.ensureVisible(rankRow)
                    width: body.width
                    row: list.rows[rankRow.index] ?? ({})
                    onOpened: userId => list.opened(userId)
                }
            }
        }
    }
}
