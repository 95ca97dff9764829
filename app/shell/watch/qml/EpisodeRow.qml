import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// One episode of the list: the download button, the title, the offline note
// and the play mark; the current episode is tinted and framed. Tab reaches
// the row and its download button, Enter or Space taps them.
Rectangle {
    id: row
    objectName: "episode-row-" + row.episodeIndex
    required property AnimeWatchTabState tabState
    property int episodeIndex: -1
    property color accent: "#4A90FF"
    readonly property bool current: row.tabState.currentEpisodeIndex === row.episodeIndex
    // The calls alone are read once: the revision ties the download marks to
    // every change the tab tells (the queue's progress, a finished download).
    readonly property bool downloaded: row.tabState.listRevision >= 0 && row.tabState.isDownloaded(row.episodeIndex)
    readonly property bool queued: row.tabState.listRevision >= 0 && row.tabState.isEpisodeQueued(row.episodeIndex)
    readonly property bool waiting: row.tabState.listRevision >= 0
                                    && row.tabState.isEpisodeWaitingForDownload(row.episodeIndex)
    readonly property string label: row.tabState.shortLabel(row.episodeIndex)
    readonly property real buttonSize: row.width < 150 ? 28 : row.width < 240 ? 32 : row.width < 320 ? 36 : 40
    readonly property int titleLines: row.width >= 280 ? 2 : 1
    readonly property bool showsNote: row.downloaded && row.width >= 260

    signal downloadTapped(int index)

    radius: 12
    color: row.current ? Qt.alpha(row.accent, 0.22) : Qt.alpha(AppColors.surfaceForeground, 0.04)
    border.width: row.current ? 2 : 1
    border.color: row.current ? row.accent : AppColors.outlineVariant
    Behavior on color { ColorAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    // The download button: a ring while the queue holds the episode (its
    // fraction while it runs, turning while it waits) around an hourglass
    // (cancel pending), a clock (waiting) or a cross (running); a done mark
    // that ignores taps; else the download icon.
    Rectangle {
        id: download
        objectName: "episode-download-" + row.episodeIndex
        readonly property var state: row.tabState.listRevision >= 0 ? row.tabState.downloadRowState(row.episodeIndex) : ({})
        readonly property bool active: download.state.active === true
        readonly property bool waitingJob: download.active && download.state.queued === true
        width: row.buttonSize
        height: row.buttonSize
        radius: width / 2
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        color: row.downloaded ? Qt.alpha(row.accent, 0.2) : Qt.alpha(AppColors.surfaceForeground, 0.08)
        Accessible.role: row.downloaded ? Accessible.StaticText : Accessible.Button
        Accessible.name: row.downloaded ? qsTr("{episode}, скачано для офлайна").replace("{episode}", row.label)
                         : row.queued ? qsTr("{episode}, в очереди на скачивание").replace("{episode}", row.label)
                         : qsTr("{episode}, скачать серию").replace("{episode}", row.label)
        HoverHandler {
            cursorShape: row.downloaded && !download.active ? Qt.ArrowCursor : Qt.PointingHandCursor
        }
        function tap() {
            // A downloaded episode's button does nothing.
            if (download.active || !row.downloaded)
                row.downloadTapped(row.episodeIndex);
        }
        TapHandler {
            // Its own press: the row's tap (which plays the episode) stays out.
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: download.tap()
        }
        activeFocusOnTab: download.active || !row.downloaded
        Keys.onPressed: event => {
            if (row.activationKey(event)) {
                event.accepted = true;
                download.tap();
            }
        }
        FocusRing { shown: download.activeFocus }
        Shape {
            id: ring
            objectName: "episode-download-ring-" + row.episodeIndex
            visible: download.active
            anchors.fill: parent
            ShapePath {
                strokeColor: row.accent
                strokeWidth: 2.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: ring.width / 2
                    centerY: ring.height / 2
                    radiusX: (ring.width - 2.5) / 2
                    radiusY: (ring.height - 2.5) / 2
                    startAngle: -90
                    sweepAngle: download.waitingJob ? 270 : 360 * download.state.progress
                }
            }
            // On the UI thread, as every loop of the app (see ImageLoadingRing).
            RotationAnimation on rotation {
                running: ring.TickerScope.enabled && download.waitingJob
                from: 0
                to: 360
                duration: 1100
                loops: Animation.Infinite
            }
        }
        AppIcon {
            objectName: "episode-download-icon-" + row.episodeIndex
            anchors.centerIn: parent
            name: download.active ? (download.state.cancelRequested ? "hourglass_empty"
                                     : download.waitingJob ? "schedule" : "close")
                                  : row.downloaded ? "download_done" : "download"
            size: Math.round(row.buttonSize * (download.active ? 0.62 : 0.55))
            color: row.downloaded || download.active ? row.accent : AppColors.surfaceForegroundVariant
        }
    }

    Column {
        anchors.left: download.right
        anchors.leftMargin: 10
        anchors.right: play.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "episode-title-" + row.episodeIndex
            width: parent.width
            text: row.tabState.rowTitle(row.episodeIndex)
            textFormat: Text.PlainText
            color: row.current ? row.accent : AppColors.surfaceForeground
            font.pixelSize: row.width < 320 ? 13 : 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: row.titleLines
            elide: Text.ElideRight
        }
        Text {
            visible: row.showsNote
            width: parent.width
            text: qsTr("Скачано для офлайна")
            color: row.accent
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    AppIcon {
        id: play
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "play_arrow"
        size: 22
        color: row.current ? row.accent : AppColors.surfaceForegroundVariant
    }

    TapHandler {
        onTapped: row.tabState.onEpisodeTappedInList(row.episodeIndex)
    }

    function activationKey(event): bool {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
               && !event.isAutoRepeat;
    }
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (row.activationKey(event)) {
            event.accepted = true;
            row.tabState.onEpisodeTappedInList(row.episodeIndex);
        }
    }
    FocusRing { shown: row.activeFocus }
}
