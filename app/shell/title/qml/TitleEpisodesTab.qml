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
    readonly property Item watchTab: tab.shownTab
    property AnimeWatchTab shownTab: null

    clip: true

    // One watch tab per key: a new key drops the old one with its player
    // and progress. The new one is made between frames, hidden, and takes
    // the old one's place once whole: made in one piece, it held the step
    // in which the title's record came.
    property var making: null
    onKeyChanged: tab.makeWatchTab()
    Component.onCompleted: tab.makeWatchTab()
    function makeWatchTab() {
        if (tab.making !== null || (tab.shownTab !== null && tab.shownTab.key === tab.key))
            return;
        const incubator = watchTabComponent.incubateObject(tab, {"key": tab.key, "visible": false});
        if (incubator.status === Component.Ready) {
            tab.watchTabMade(incubator.object);
            return;
        }
        tab.making = incubator;
        incubator.onStatusChanged = status => {
            if (tab.making !== incubator)
                return;
            tab.making = null;
            if (status === Component.Ready)
                tab.watchTabMade(incubator.object);
        };
    }
    function watchTabMade(made) {
        // The key moved on while it was made: the newer one is made instead.
        if (made.key !== tab.key) {
            made.destroy();
            tab.makeWatchTab();
            return;
        }
        const old = tab.shownTab;
        made.visible = true;
        tab.shownTab = made;
        if (old !== null) {
            old.visible = false;
            old.parent = null;
            old.destroy();
        }
    }
    Component.onDestruction: tab.making = null

    Component {
        id: watchTabComponent
        AnimeWatchTab {
            id: watchTab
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
