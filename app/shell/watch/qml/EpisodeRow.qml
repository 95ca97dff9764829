import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// One episode of the list: the download button, the title, the offline note
// and the play mark; the current episode is tinted and framed.
Rectangle {
    id: row
    objectName: "episode-row-" + row.episodeIndex
    required property AnimeWatchTabState tabState
    property int episodeIndex: -1
    property color accent: "#4A90FF"
    readonly property bool current: row.tabState.currentEpisodeIndex === row.episodeIndex
    readonly property bool downloaded: row.tabState.isDownloaded(row.episodeIndex)
    readonly property bool queued: row.tabState.isEpisodeQueued(row.episodeIndex)
    readonly property bool waiting: row.tabState.isEpisodeWaitingForDownload(row.episodeIndex)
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

    Rectangle {
        id: download
        objectName: "episode-download-" + row.episodeIndex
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
        TapHandler {
            onTapped: row.downloadTapped(row.episodeIndex)
        }
        AppIcon {
            anchors.centerIn: parent
            name: row.downloaded ? "download_done" : row.waiting ? "schedule" : "download"
            size: Math.round(row.buttonSize * 0.55)
            color: row.downloaded ? row.accent : AppColors.surfaceForegroundVariant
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
}
