import QtQuick
import Quorvinel.Core.Ui

// Stands in for the TV title page with the route's inputs.
Rectangle {
    id: page
    objectName: "tvAnimeDetailsPage"
    property var anime: null
    property string title
    property int initialTab: 0
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool startWatching: false
    property bool playDownloaded: false
    property bool offlineMode: false
    color: AppColors.pageBackground
    Text {
        anchors.centerIn: parent
        text: page.title
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 28
        font.weight: Font.Black
    }
}
