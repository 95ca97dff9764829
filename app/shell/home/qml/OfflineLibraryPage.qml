pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads
import Quorvinel.Shell.Home

// The offline library in place of the catalog: a spinner while the first
// load has no titles yet, else continue watching, the storage row, the
// library with its search and title pages, and the playlists.
Column {
    id: page
    objectName: "homeOfflineLibrary"
    required property CatalogScreenState screenState
    property real side: 16
    readonly property bool firstLoad: page.screenState.offlineLibraryLoading
                                      && page.screenState.downloadedGroups.length === 0
    readonly property bool landscape: page.Window.width > page.Window.height
    // The blocks stand 14, 18 and 18 apart, 6 below the top in landscape (8
    // otherwise), with 8 and 4 under the playlists.
    spacing: 0

    function showDownloadSettings() {
        settingsSheet.snapshot = page.screenState.offlineLibrarySnapshot();
        settingsSheet.open();
    }
    function showAllDownloads() {
        allSheet.snapshot = page.screenState.offlineLibrarySnapshot();
        allSheet.open();
    }

    Item {
        objectName: "homeOfflineLibraryTopGap"
        visible: !page.firstLoad
        width: page.width
        height: page.landscape ? 6 : 8
    }
    // 48 above the ring and 48 below it.
    Item {
        visible: page.firstLoad
        width: page.width
        height: firstLoadRing.height + 96
        AppBusyIndicator {
            id: firstLoadRing
            objectName: "homeOfflineLibraryProgress"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 48
            running: page.visible && page.firstLoad
        }
    }

    OfflineContinuePanel {
        visible: !page.firstLoad
        x: page.side
        width: page.width - 2 * page.side
        screenState: page.screenState
        landscape: page.landscape
    }
    Item {
        visible: !page.firstLoad
        width: page.width
        height: 14
    }

    // The storage card beside the offline-mode card.
    OfflinePanel {
        id: storageRow
        objectName: "offline-storage-row"
        visible: !page.firstLoad
        readonly property bool compact: storageRow.width < 520
        readonly property var figures: page.screenState.offlineStorage
        x: page.side
        width: page.width - 2 * page.side
        padding: storageRow.compact ? 12 : 16
        Item {
            width: parent.width
            height: Math.max(storageCard.implicitHeight, modeCard.implicitHeight)
            DeviceStorageCard {
                id: storageCard
                width: (parent.width - 25) / 2
                compact: storageRow.compact
                usedOfTotal: storageRow.figures.usedOfTotal || ""
                freeAndOffline: storageRow.figures.freeAndOffline || ""
                fraction: storageRow.figures.fraction || 0
                onSettingsRequested: page.showDownloadSettings()
            }
            Rectangle {
                x: storageCard.width + 12
                width: 1
                height: parent.height
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: AppColors.outlineVariant }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            OfflineModeCard {
                id: modeCard
                x: storageCard.width + 25
                width: (parent.width - 25) / 2
                compact: storageRow.compact
                screenState: page.screenState
            }
        }
    }

    Item {
        visible: !page.firstLoad
        width: page.width
        height: 18
    }
    OfflineLibrarySection {
        visible: !page.firstLoad
        x: page.side
        width: page.width - 2 * page.side
        screenState: page.screenState
        landscape: page.landscape
        onAllDownloadsRequested: page.showAllDownloads()
        onActionsRequested: animeId => actionsSheet.show(animeId)
    }

    Item {
        visible: !page.firstLoad
        width: page.width
        height: 18
    }
    OfflinePlaylistsSection {
        objectName: "homeOfflinePlaylists"
        visible: !page.firstLoad
        x: page.side
        width: page.width - 2 * page.side
        screenState: page.screenState
    }
    Item {
        objectName: "homeOfflineLibraryBottomGap"
        visible: !page.firstLoad
        width: page.width
        height: 8 + 4
    }

    DownloadedTitleActionsSheet {
        id: actionsSheet
        screenState: page.screenState
        onDetailsRequested: animeId => detailsSheet.show(animeId, 0)
        onAddToPlaylistRequested: animeId => playlistSheet.show(animeId)
    }
    AddToPlaylistSheet {
        id: playlistSheet
        screenState: page.screenState
    }
    DownloadedTitleDetailsSheet {
        id: detailsSheet
        screenState: page.screenState
        onMoreEpisodesRequested: animeId => moreSheet.show(animeId, 1)
    }
    DownloadedTitleDetailsSheet {
        id: moreSheet
        objectName: "downloaded-title-details-more"
        screenState: page.screenState
    }
    DownloadsSnapshotSheet {
        id: allSheet
        objectName: "offline-all-downloads-sheet"
        screenState: page.screenState
        heading: qsTrId("offline_all_downloaded_anime")
    }
    DownloadsSnapshotSheet {
        id: settingsSheet
        objectName: "offline-download-settings-sheet"
        screenState: page.screenState
        heading: qsTrId("download_settings")
        settings: true
    }
}
