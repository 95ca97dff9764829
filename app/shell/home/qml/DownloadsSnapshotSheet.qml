pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads
import Quorvinel.Shell.Home

// The all-downloads sheet, and with `settings` the download settings sheet:
// the management list over a snapshot of the library taken when it opened
// and renewed only after its own successful deletes and clearing.
OfflineBottomSheet {
    id: sheet
    required property CatalogScreenState screenState
    property string heading: ""
    property bool settings: false
    property var snapshot: ({})
    heightFraction: 0.88

    function renew() {
        if (sheet.visible)
            sheet.snapshot = sheet.screenState.offlineLibrarySnapshot();
    }

    Connections {
        target: sheet.screenState
        enabled: sheet.visible
        function onOfflineDeleteFinished(deleted) {
            if (deleted)
                sheet.renew();
        }
        function onOfflineClearFinished(cleared) {
            if (cleared)
                sheet.renew();
        }
    }

    Item {
        anchors.fill: parent
        Item {
            id: header
            width: parent.width
            height: 52
            Column {
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: sheet.heading
                    color: AppColors.surfaceForeground
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "downloads-snapshot-line"
                    width: parent.width
                    text: sheet.snapshot.line || ""
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                id: closeButton
                objectName: "downloads-snapshot-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "close"; size: 22; color: AppColors.surfaceForeground }
                onClicked: sheet.close()
            }
        }
        Flickable {
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentHeight: body.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: body
                width: parent.width
                DownloadSettingsCard {
                    visible: sheet.settings
                    width: parent.width
                    cacheLine: sheet.snapshot.cacheLine || ""
                    clearEnabled: (sheet.snapshot.count || 0) > 0
                    onClearAllRequested: sheet.screenState.clearAllDownloadsFromView()
                }
                Item { visible: sheet.settings; width: 1; height: 12 }
                Text {
                    visible: sheet.settings
                    width: parent.width
                    text: qsTrId("offline_downloaded_data_cache_note")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                Item { visible: sheet.settings; width: 1; height: 18 }
                DownloadsManageList {
                    width: parent.width
                    screenState: sheet.screenState
                    showHeader: sheet.settings
                    folders: sheet.snapshot.folders || []
                    subtitle: sheet.snapshot.subtitle || ""
                    onEpisodeTapped: sheet.close()
                }
            }
        }
    }
}
