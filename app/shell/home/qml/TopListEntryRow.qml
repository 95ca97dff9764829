import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One entry of a top list: its place, poster, title, year and type, and
// rating with the views.
FocusableTapCard {
    id: row
    property var entry: null
    objectName: "top-list-entry-" + (row.entry ? row.entry.animeId : 0)
    padding: 8
    borderRadius: 16
    focusable: true

    Row {
        width: row.width - 16
        spacing: 12
        Text {
            width: 34
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.entry ? String(row.entry.position) : ""
            color: AppColors.primary
            font.pixelSize: 18
            font.weight: Font.Black
        }
        Rectangle {
            width: 54
            height: 76
            radius: 10
            clip: true
            color: AppColors.surfaceNeutral
            AppImage {
                anchors.fill: parent
                visible: row.entry && row.entry.posterUrl.length > 0
                source: row.entry ? row.entry.posterUrl : ""
                filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                decodeWidth: AppSettings.trafficSaverEnabled ? 160 : 0
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !row.entry || row.entry.posterUrl.length === 0
                name: "image_not_supported"
                size: 22
                color: AppColors.surfaceForegroundVariant
            }
        }
        Column {
            width: parent.width - 34 - 54 - rating.width - 36
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: row.entry ? qsTr(row.entry.title) : ""
                color: AppColors.surfaceForeground
                font.pixelSize: Math.round(14.5)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: row.entry ? [row.entry.year, qsTr(row.entry.type), row.entry.episodeLabel]
                                  .filter(part => part && part.length > 0).join(" · ") : ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        Column {
            id: rating
            width: 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                anchors.right: parent.right
                visible: row.entry && row.entry.ratingText.length > 0
                text: row.entry ? "★ " + row.entry.ratingText : ""
                color: AppColors.primary
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            Text {
                anchors.right: parent.right
                visible: row.entry && row.entry.views > 0
                text: row.entry ? String(row.entry.views) : ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
            }
        }
    }
}
