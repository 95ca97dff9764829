pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Messages.Shared
import Quorvinel.GroupChats
import Quorvinel.Messages.Starts

// The attachments of a bubble: one tile, a strip of photo thumbnails 112
// high, or a column of tiles (recommendation cards, photos at their aspect,
// files with their name).
Column {
    id: block
    objectName: "groupChatAttachments"

    required property GroupChatScreenState chat
    required property var row
    property real maxWidth: 300
    property color textColor: AppColors.surfaceForeground

    readonly property var items: block.row.items || []
    readonly property bool strip: block.row.attachmentLayout === "strip"

    spacing: 0

    // Wider than the bubble from three photos on: the strip scrolls sideways
    // and every thumbnail keeps its whole square.
    AppListView {
        id: strip
        objectName: "groupChatPhotoStrip"
        visible: block.strip
        width: Math.min(block.maxWidth, block.items.length * 120 - 8)
        height: block.strip ? 112 : 0
        orientation: ListView.Horizontal
        spacing: 8
        model: block.strip ? block.items : []
        delegate: Rectangle {
            id: thumb
            required property var modelData
            required property int index
            objectName: "groupChatPhotoThumb" + thumb.index
            width: 112
            height: 112
            radius: 16
            color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.12)
            RoundedClip {
                objectName: "groupChatPhotoThumbClip" + thumb.index
                anchors.fill: parent
                radius: thumb.radius
                LocalImageFileView {
                    anchors.fill: parent
                    attachment: thumb.modelData
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: block.chat.openPhotos(block.row.id, thumb.modelData.photoIndex)
            }
        }
    }
    Item { width: 1; height: block.strip ? 8 : 0 }

    Repeater {
        model: block.strip ? [] : block.items
        delegate: Item {
            id: tile
            required property var modelData
            required property int index
            readonly property string kind: tile.modelData.kind
            readonly property bool recommendation: tile.kind === "anime_recommendation"
            width: block.maxWidth
            height: (tile.recommendation ? (tile.modelData.titles.length > 0 ? card.height : 0)
                     : tile.kind === "image" ? photo.height : file.height) + (tile.visibleTile ? 8 : 0)
            readonly property bool visibleTile: !tile.recommendation || tile.modelData.titles.length > 0

            AnimeRecommendationCard {
                id: card
                objectName: "groupChatRecommendationCard"
                visible: tile.recommendation && tile.modelData.titles.length > 0
                maxWidth: tile.width
                card: tile.recommendation ? (tile.modelData.card || ({})) : ({})
                textColor: block.textColor
                onOpened: index => block.chat.openRecommendedTitleOf(block.row.id, tile.index, index)
            }

            Rectangle {
                id: photo
                objectName: "groupChatPhotoTile"
                visible: tile.kind === "image"
                width: tile.width
                height: tile.width / tile.modelData.aspect
                radius: 16
                color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.12)
                RoundedClip {
                    objectName: "groupChatPhotoTileClip"
                    anchors.fill: parent
                    radius: photo.radius
                    LocalImageFileView {
                        anchors.fill: parent
                        visible: tile.kind === "image"
                        attachment: tile.kind === "image" ? tile.modelData : null
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: block.chat.openPhotos(block.row.id, tile.modelData.photoIndex)
                }
            }

            Rectangle {
                id: file
                objectName: "groupChatFileTile"
                visible: !tile.recommendation && tile.kind !== "image"
                width: tile.width
                height: 44 + 16
                radius: 16
                color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.08)
                Rectangle {
                    id: fileIcon
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 12
                    color: Qt.alpha(AppColors.primary, 0.12)
                    AppIcon { anchors.centerIn: parent; name: "image"; size: 22; color: AppColors.primaryText }
                }
                Text {
                    anchors.left: fileIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: block.textColor
                }
            }
        }
    }
}
