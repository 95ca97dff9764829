import QtQuick
import Quorvinel.Core.Ui

// One row of the playlists section: an icon, a title with its subtitle and
// a chevron.
Rectangle {
    id: tile
    property string icon: "playlist_play"
    property string title: ""
    property string subtitle: ""
    property bool boldTitle: false
    signal tapped()
    implicitHeight: 60
    radius: 14
    color: tap.pressed ? Qt.alpha(AppColors.primary, 0.12) : Qt.alpha(AppColors.surfaceForeground, 0.04)

    AppIcon {
        id: glyph
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: tile.icon
        size: 24
        color: AppColors.primaryText
    }
    Column {
        anchors.left: glyph.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: tile.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: tile.boldTitle ? Font.Bold : Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: tile.subtitle
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 22
        color: AppColors.surfaceForegroundVariant
    }
    TapHandler {
        id: tap
        onTapped: tile.tapped()
    }
}
