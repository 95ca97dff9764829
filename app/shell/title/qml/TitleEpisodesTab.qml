pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The Серии tab: the watch tab, made afresh whenever its key changes, and
// while the record is being re-read a banner over its top edge.
Item {
    id: tab
    objectName: "titleEpisodesTab"
    property string key
    property var anime: null
    property var episodes: []
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool playAtOnce: false
    property string legacyDetailsKey
    property bool playDownloaded: false
    property bool fromTitleCache: false
    property bool offlineMode: false
    property bool active: false
    property bool hydrating: false
    // The watch tab of the current key, once whole.
    readonly property Item watchTab: watchTabs.item

    clip: true

    // One watch tab per key: a new key drops the old one with its player
    // and progress. The new one is made between frames, out of sight, and
    // takes the old one's place once whole: made in one piece, it held the
    // step in which the title's record came.
    IncubatedSwap {
        id: watchTabs
        anchors.fill: parent
        key: tab.key
        delegate: AnimeWatchTab {
            id: watchTab
            required key
            objectName: watchTab.key
            width: tab.width
            height: tab.height
            anime: tab.anime
            initialEpisodeIndex: tab.initialEpisodeIndex
            startPositionSeconds: tab.startPositionSeconds
            autoStartRequested: tab.playAtOnce
            autoStartRequestId: tab.legacyDetailsKey
            offlineMode: tab.playDownloaded
            autoStartInternal: tab.fromTitleCache
            liteMode: tab.offlineMode
            isActiveTab: tab.active
        }
    }

    Item {
        id: banner
        objectName: "titleEpisodesHydratingBanner"
        visible: tab.hydrating
        enabled: false
        anchors.horizontalCenter: parent.horizontalCenter
        y: 18
        width: bannerRow.implicitWidth + 32
        height: bannerRow.implicitHeight + 20

        SoftShadow {
            anchors.fill: parent
            cornerRadius: 18
            blurRadius: 16
            offsetY: 4
            shadowOpacity: 0.22
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: AppColors.card
        }
        Row {
            id: bannerRow
            anchors.centerIn: parent
            spacing: 10
            BusyIndicator {
                width: 18
                height: 18
                running: tab.hydrating
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Обновляем серии и источник плеера…")
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
