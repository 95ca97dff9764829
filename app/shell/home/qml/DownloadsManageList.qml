pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The downloaded titles as folders of episodes, each with its delete
// button; a header card with the counts when `showHeader`.
Column {
    id: list
    objectName: "offline-downloads-manage"
    required property CatalogScreenState screenState
    property bool showHeader: true
    // What it lists; the sheets hand in their own snapshot.
    property var folders: list.screenState.downloadsManageFolders
    property string subtitle: list.screenState.downloadsManageSubtitle
    // An episode row was tapped; its title opens right after.
    signal episodeTapped(var animeId, var episodeIndex)
    spacing: 12

    OfflinePanel {
        visible: list.showHeader
        width: list.width
        Item {
            width: parent.width
            height: 44
            Rectangle {
                id: folderTile
                width: 40
                height: 40
                radius: 12
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: "folder"; size: 22; color: AppColors.primaryText }
            }
            Column {
                anchors.left: folderTile.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: qsTrId("offline_all_downloaded_anime")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "offline-downloads-manage-subtitle"
                    width: parent.width
                    text: list.subtitle
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    OfflinePanel {
        visible: list.folders.length === 0
        width: list.width
        Column {
            width: parent.width
            spacing: 6
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "download_for_offline"; size: 36; color: AppColors.primaryText }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("offline_no_downloads_title")
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("offline_no_downloads_message")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }

    Repeater {
        model: list.folders
        delegate: OfflinePanel {
            id: folder
            required property var modelData
            property bool expanded: folder.modelData.expanded
            objectName: "offline-downloads-manage-" + folder.modelData.animeId
            width: list.width
            padding: 12
            Column {
                width: parent.width
                spacing: 4
                Item {
                    width: parent.width
                    height: 48
                    Rectangle {
                        id: circle
                        width: 36
                        height: 36
                        radius: 18
                        anchors.verticalCenter: parent.verticalCenter
                        color: Qt.alpha(AppColors.primary, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "folder"; size: 20; color: AppColors.primaryText }
                    }
                    Column {
                        anchors.left: circle.right
                        anchors.leftMargin: 10
                        anchors.right: sweep.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: folder.modelData.title
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            text: folder.modelData.subtitle
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    TapHandler {
                        onTapped: {
                            folder.expanded = !folder.expanded;
                            list.screenState.setDownloadFolderExpanded(folder.modelData.animeId, folder.expanded);
                        }
                    }
                    ToolButton {
                        id: sweep
                        objectName: "offline-downloads-delete-title-" + folder.modelData.animeId
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        ToolTip.visible: sweep.hovered
                        ToolTip.text: qsTr("Удалить папку аниме")
                        contentItem: AppIcon { name: "delete_sweep"; size: 22; color: AppColors.surfaceForeground }
                        onClicked: list.screenState.deleteDownloadedTitleFromView(folder.modelData.animeId)
                    }
                }
                Repeater {
                    model: folder.expanded ? folder.modelData.episodes : []
                    delegate: Item {
                        id: episode
                        required property var modelData
                        width: parent.width
                        height: 48
                        Rectangle {
                            id: number
                            width: 30
                            height: 30
                            radius: 15
                            anchors.verticalCenter: parent.verticalCenter
                            color: Qt.alpha(AppColors.surfaceForeground, 0.08)
                            Text {
                                anchors.centerIn: parent
                                text: episode.modelData.number
                                color: AppColors.surfaceForeground
                                font.pixelSize: 12
                            }
                        }
                        Column {
                            anchors.left: number.right
                            anchors.leftMargin: 10
                            anchors.right: deleteEpisode.left
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: episode.modelData.title
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForeground
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                text: episode.modelData.size
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 11
                            }
                        }
                        TapHandler {
                            onTapped: {
                                list.episodeTapped(folder.modelData.animeId, episode.modelData.episodeIndex);
                                list.screenState.openDownloadedTitleFromView(folder.modelData.animeId,
                                                                             episode.modelData.episodeIndex);
                            }
                        }
                        ToolButton {
                            id: deleteEpisode
                            objectName: "offline-downloads-delete-episode-" + folder.modelData.animeId + "-"
                                        + episode.modelData.episodeIndex
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            ToolTip.visible: deleteEpisode.hovered
                            ToolTip.text: qsTr("Удалить серию")
                            contentItem: AppIcon { name: "delete"; size: 20; color: AppColors.surfaceForeground }
                            onClicked: list.screenState.deleteDownloadedEpisodeFromView(folder.modelData.animeId,
                                                                                       episode.modelData.episodeIndex)
                        }
                    }
                }
            }
        }
    }
}
