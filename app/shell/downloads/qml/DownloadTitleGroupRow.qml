import QtQuick
import Quorvinel.Core.Ui

// One title of the downloads overlay: its name, its episodes with the per
// cent, and its bar.
Rectangle {
    id: row
    objectName: "download-title-group-" + row.group.animeId
    required property var group
    implicitHeight: column.implicitHeight + 20
    radius: 16
    color: Qt.alpha(AppColors.primary, 0.07)

    Column {
        id: column
        x: 12
        y: 10
        width: row.width - 24
        spacing: 6
        Text {
            width: parent.width
            text: row.group.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            width: parent.width
            height: Math.max(episodes.implicitHeight, percent.implicitHeight)
            Text {
                id: episodes
                anchors.left: parent.left
                anchors.right: percent.left
                anchors.rightMargin: 8
                text: row.group.episodesLabel
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                id: percent
                objectName: "download-title-group-percent"
                anchors.right: parent.right
                text: row.group.percentText
                color: AppColors.surfaceForeground
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        DownloadProgressBar {
            width: parent.width
            height: 6
            value: row.group.progress
        }
    }
}
