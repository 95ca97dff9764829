import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One recently viewed title of the navigation bar's continue-watching
// panel: poster, title, episode, "История: position", and a play sign (a
// ring while it opens). `entry` is a card value of the block.
Rectangle {
    id: tile
    property var entry: ({})
    property bool busy: false
    signal tapped()

    readonly property string posterUrl: tile.entry.posterUrl || ""
    objectName: "continue-watching-entry-" + (tile.entry.animeId || 0)
    implicitHeight: row.implicitHeight + 20
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: tile.tapped() }

    Row {
        id: row
        x: 10
        y: 10
        width: tile.width - 20
        Rectangle {
            id: posterBox
            width: 50
            height: 70
            radius: 12
            clip: true
            color: AppColors.surfaceNeutral
            component PosterPlaceholder: Rectangle {
                objectName: "continueWatchingPosterPlaceholder"
                // Rounded itself: without a poster address it stands outside the clip.
                radius: 12
                color: AppColors.surfaceNeutral
                AppIcon {
                    anchors.centerIn: parent
                    name: "image_not_supported"
                    size: 22
                    color: AppColors.surfaceForegroundVariant
                }
            }
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    anchors.fill: parent
                    visible: tile.posterUrl.length > 0
                    source: tile.posterUrl
                    filterQuality: 0
                    error: Component {
                        PosterPlaceholder {}
                    }
                }
            }
            PosterPlaceholder {
                anchors.fill: parent
                visible: tile.posterUrl.length === 0
            }
        }
        Item {
            width: 10
            height: 1
        }
        Column {
            objectName: "continueWatchingEntryText"
            width: row.width - posterBox.width - sign.width - 18
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: tile.entry.title || ""
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: Font.Bold
                lineHeight: 1.15
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: tile.entry.historyEpisodeLabel || ""
                color: AppColors.primaryText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Item { width: 1; height: 3; visible: history.visible }
            Text {
                id: history
                objectName: "continueWatchingEntryHistory"
                visible: (tile.entry.historyStatus || "").length > 0
                width: parent.width
                text: tile.entry.historyStatus || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
        Item {
            width: 8
            height: 1
        }
        Item {
            id: sign
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            ImageLoadingRing {
                objectName: "continueWatchingEntryBusy"
                anchors.centerIn: parent
                visible: tile.busy
                color: AppColors.primaryText
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !tile.busy
                name: "play_circle_filled"
                size: 24
                color: AppColors.primaryText
            }
        }
    }
}
