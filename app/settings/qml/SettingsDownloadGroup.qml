pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Settings

// One downloaded title: a folder that unfolds into its episodes, each with
// its delete button. Whether it is unfolded lives in the screen's state.
Item {
    id: group
    required property SettingsScreenState settings
    required property var entry
    readonly property bool expanded: group.entry.expanded === true
    objectName: "downloads-group-" + group.entry.animeId
    implicitHeight: frame.height + 14

    Rectangle {
        id: frame
        width: group.width
        height: column.implicitHeight + 8
        color: AppColors.card
        radius: 24
        border.width: 1
        border.color: AppColors.outlineVariant
        clip: true

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 4 }
            ItemDelegate {
                id: header
                objectName: "downloads-group-header-" + group.entry.animeId
                width: column.width
                padding: 12
                leftPadding: 16
                hoverEnabled: true
                background: Rectangle { color: header.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.04) : "transparent"; radius: 24 }
                onClicked: group.settings.setDownloadGroupExpanded(group.entry.animeId, !group.expanded)
                contentItem: Row {
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 20
                        anchors.verticalCenter: parent.verticalCenter
                        color: Qt.alpha(AppColors.primary, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "folder_open"; size: 22; color: AppColors.primaryText }
                    }
                    Column {
                        width: header.availableWidth - 40 - 12 - 40 - 24 - 36
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: group.entry.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.pixelSize: 16
                            font.weight: Font.Black
                        }
                        Text {
                            width: parent.width
                            text: group.entry.subtitle
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                    }
                    ToolButton {
                        objectName: "downloads-delete-title-" + group.entry.animeId
                        width: 40
                        anchors.verticalCenter: parent.verticalCenter
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Удалить папку аниме")
                        contentItem: AppIcon { name: "delete_sweep"; size: 22; color: AppColors.surfaceForeground }
                        onClicked: group.settings.deleteDownloadTitleFromView(group.entry.animeId)
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: group.expanded ? "expand_less" : "expand_more"
                        size: 24
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }
            Repeater {
                model: group.expanded ? group.entry.episodes : []
                delegate: Item {
                    id: episode
                    required property var modelData
                    objectName: "downloads-episode-" + group.entry.animeId + "-" + episode.modelData.episodeIndex
                    width: column.width
                    height: 56
                    Rectangle {
                        id: number
                        x: 16
                        width: 34
                        height: 34
                        radius: 17
                        anchors.verticalCenter: parent.verticalCenter
                        color: Qt.alpha(AppColors.surfaceForeground, 0.08)
                        Text {
                            anchors.centerIn: parent
                            text: episode.modelData.number
                            color: AppColors.surfaceForeground
                            font.pixelSize: 13
                            font.weight: Font.Bold
                        }
                    }
                    Column {
                        anchors { left: number.right; leftMargin: 12; right: deleteEpisode.left; rightMargin: 8 }
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: episode.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.pixelSize: 14
                        }
                        Text {
                            text: episode.modelData.size
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    ToolButton {
                        id: deleteEpisode
                        objectName: "downloads-delete-episode-" + group.entry.animeId + "-" + episode.modelData.episodeIndex
                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        ToolTip.visible: deleteEpisode.hovered
                        ToolTip.text: qsTr("Удалить серию")
                        contentItem: AppIcon { name: "delete_outline"; size: 20; color: AppColors.surfaceForeground }
                        onClicked: group.settings.deleteDownloadEpisodeFromView(group.entry.animeId, episode.modelData.episodeIndex)
                    }
                }
            }
        }
    }
}
