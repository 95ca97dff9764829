pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The rounded panel with the episode list and its scroll-to-top button. The
// list is made afresh under every new key, opening at the current episode.
Item {
    id: panel
    objectName: "episodes-list-panel"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // The current list view (an AppListView with animateTo), or null.
    readonly property var list: keyed.count > 0 ? keyed.itemAt(0) : null
    readonly property real spacing: 8
    readonly property real padding: 12
    readonly property real rowHeight: panel.rowHeightFor(panel.width - 2 * panel.padding)
    readonly property bool searching: panel.tabState.isSearchActive
    // Held here so only a changed key (not every state change) reaches the Repeater.
    readonly property string listKey: panel.tabState.episodeCount > 0 && panel.tabState.visibleOrder.length > 0
                                      ? panel.tabState.listKey : ""

    signal scrollToTopTapped()
    // The viewer's scrolling: "direction" (active: moving), "update" (active:
    // by a drag) and "end"; tabScrolling while the tab scrolls to an episode.
    signal scrollNotification(string kind, bool active, bool tabScrolling)

    EpisodeDownloadButton {
        id: downloadButton
        tabState: panel.tabState
        view: panel
        onConfirmRequested: (title, message) => {
            if (!panel.confirmDialog)
                panel.confirmDialog = confirmDialogComponent.createObject(panel) as EpisodeDownloadConfirmDialog;
            panel.confirmDialog.ask(title, message);
        }
    }
    // Made when a download first asks: most lists never do.
    property EpisodeDownloadConfirmDialog confirmDialog: null
    Component {
        id: confirmDialogComponent
        EpisodeDownloadConfirmDialog {
            onAnswer: (confirmed, dontAskAgain) => downloadButton.answerConfirm(confirmed, dontAskAgain)
        }
    }

    // One height per row width, so a row's place is known before it is built.
    function rowHeightFor(w) {
        if (w >= 280)
            return 76;
        if (w >= 260)
            return 64;
        return 52;
    }
    // A built row's own place, else where the uniform rows put it.
    function rowTop(position) {
        const l = panel.list;
        const row = l ? l.itemAtIndex(position) : null;
        if (row)
            return row.y;
        return (l ? l.originY : 0) + position * (panel.rowHeight + panel.spacing);
    }
    function targetContentY(position) {
        const l = panel.list;
        if (!l)
            return 0;
        const top = -l.topMargin;
        const bottom = Math.max(top, l.contentHeight + l.bottomMargin - l.height);
        return Math.max(top, Math.min(bottom, panel.rowTop(position) - 0.24 * l.height));
    }
    function isEpisodeRowVisible(position) {
        const l = panel.list;
        if (!l || l.height <= 0)
            return false;
        const leading = (panel.rowTop(position) - l.contentY) / l.height;
        const trailing = (panel.rowTop(position) + panel.rowHeight - l.contentY) / l.height;
        return trailing > 0 && leading < 1;
    }
    function scrollToPosition(position) {
        const l = panel.list;
        if (!l)
            return;
        l.animateTo(panel.targetContentY(position), 180, position, true);
    }
    function activationKey(event): bool {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
               && !event.isAutoRepeat;
    }
    function scrollToTop() {
        const l = panel.list;
        if (!l)
            return;
        // Not the tab's own scroll: the list's place still shows or hides the
        // button on the way up, so it goes once the first row is back.
        l.animateTo(-l.topMargin, 220, -1, false);
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.color: AppColors.outlineVariant
        border.width: 1
    }

    Repeater {
        id: keyed
        // Made once the panel has its width, so the rows have their height.
        model: panel.listKey !== "" && panel.width > 0 ? [panel.listKey] : []
        delegate: AppListView {
            id: listView
            required property string modelData
            property bool programmatic: false
            property bool placed: false
            objectName: listView.modelData
            anchors.fill: parent
            topMargin: panel.padding
            bottomMargin: panel.padding
            leftMargin: panel.padding
            rightMargin: panel.padding
            spacing: panel.spacing
            model: panel.tabState.visibleOrderSnapshot()

            function place() {
                if (listView.placed || listView.height <= 0)
                    return;
                listView.placed = true;
                listView.forceLayout();
                listView.programmatic = true;
                listView.contentY = panel.targetContentY(panel.tabState.initialListPosition);
                listView.programmatic = false;
                // A search places its own match.
                if (!panel.searching)
                    panel.tabState.scheduleInitialScroll(120);
            }
            // The row aimed at, to settle on once the movement ends.
            property int aimedPosition: -1
            // `marked`: a scroll to an episode, which the scroll listener ignores.
            function animateTo(target, duration, position, marked) {
                motion.stop();
                listView.aimedPosition = position;
                motion.to = target;
                motion.duration = duration;
                listView.programmatic = marked;
                motion.start();
            }
            Component.onCompleted: listView.place()
            onHeightChanged: listView.place()
            // Rows never scroll sideways: a list built while its pane settles
            // (after the full-screen page) was left at 0, its rows on the
            // panel's edge instead of inside its margin.
            onContentXChanged: {
                if (listView.contentX !== listView.originX - listView.leftMargin)
                    listView.contentX = listView.originX - listView.leftMargin;
            }
            onContentYChanged: {
                if (!listView.programmatic)
                    panel.tabState.showScrollToTop = listView.contentY + listView.topMargin > listView.height;
                listView.reportFirstVisible();
                if (listView.moving)
                    panel.scrollNotification("update", listView.dragging, listView.programmatic);
            }
            onMovementStarted: panel.scrollNotification("direction", true, listView.programmatic)
            onMovementEnded: panel.scrollNotification("end", false, listView.programmatic)
            // The first visible row's edges as fractions of the viewport.
            function reportFirstVisible() {
                if (listView.height <= 0 || listView.count === 0)
                    return;
                const position = Math.max(0, listView.indexAt(listView.width / 2, listView.contentY + 1));
                const top = panel.rowTop(position) - listView.contentY;
                panel.tabState._onEpisodeListPositions([{
                    "index": position,
                    "leading": top / listView.height,
                    "trailing": (top + panel.rowHeight) / listView.height
                }]);
            }

            NumberAnimation {
                id: motion
                target: listView
                property: "contentY"
                // The ease-out cubic curve (0.215, 0.61, 0.355, 1.0).
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                onStopped: {
                    // Rows built on the way may have moved the origin: settle
                    // on the row's real place.
                    if (listView.aimedPosition >= 0 && listView.itemAtIndex(listView.aimedPosition))
                        listView.contentY = panel.targetContentY(listView.aimedPosition);
                    listView.aimedPosition = -1;
                    listView.programmatic = false;
                }
            }

            delegate: EpisodeRow {
                required property int modelData
                required property int index
                width: listView.width - listView.leftMargin - listView.rightMargin
                height: panel.rowHeight
                episodeIndex: modelData
                tabState: panel.tabState
                accent: panel.accent
                onDownloadTapped: index => downloadButton.tap(index)
                // A row Tab reaches is scrolled into view.
                onActiveFocusChanged: {
                    if (activeFocus)
                        listView.positionViewAtIndex(index, ListView.Contain);
                }
            }
        }
    }

    // No visible row.
    Column {
        objectName: "episodes-list-empty"
        visible: keyed.count === 0
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: panel.searching ? "search_off" : "playlist_remove"
            size: 36
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.bold: true
            font.pixelSize: 15
            color: AppColors.surfaceForeground
            text: panel.searching ? qsTr("Серия с таким номером не найдена") : qsTr("Серии пока недоступны")
        }
        Rectangle {
            id: clearSearch
            objectName: "episodes-list-clear-search"
            visible: panel.searching
            anchors.horizontalCenter: parent.horizontalCenter
            width: clearRow.implicitWidth + 24
            height: 36
            radius: 18
            color: Qt.alpha(panel.accent, 0.16)
            Row {
                id: clearRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    name: "close"
                    size: 18
                    color: panel.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Очистить поиск")
                    color: panel.accent
                    font.pixelSize: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            // Tab reaches it and Enter or Space clears, as a tap does.
            activeFocusOnTab: clearSearch.visible
            Keys.onPressed: event => {
                if (panel.activationKey(event)) {
                    event.accepted = true;
                    panel.tabState.clearEpisodeSearch();
                }
            }
            FocusRing { shown: clearSearch.activeFocus }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler {
                onTapped: panel.tabState.clearEpisodeSearch()
            }
        }
    }

    // The scroll-to-top button fades in and slides up while it is wanted.
    Rectangle {
        id: toTop
        objectName: "episodes-scroll-to-top"
        readonly property bool shown: panel.tabState.showScrollToTop
        width: 44
        height: 44
        radius: 22
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: parent.height - height - 14 + (toTop.shown ? 0 : 0.35 * height)
        opacity: toTop.shown ? 1 : 0
        enabled: toTop.shown
        color: panel.accent
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_upward"
            size: 22
            color: "white"
        }
        // Reached by Tab only while shown; Enter or Space scrolls up as a tap does.
        activeFocusOnTab: toTop.shown
        Keys.onPressed: event => {
            if (panel.activationKey(event)) {
                event.accepted = true;
                panel.scrollToTopTapped();
            }
        }
        FocusRing { shown: toTop.activeFocus }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler {
            onTapped: panel.scrollToTopTapped()
        }
    }
}
