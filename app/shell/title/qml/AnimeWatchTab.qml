pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// Stands in for the episode watch tab: it takes the inputs the player page
// will take and lists the record's episodes.
Rectangle {
    id: tab
    // The episodes tab's key; a new key is a new watch tab.
    property string key
    property var anime: null
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool autoStartRequested: false
    property string autoStartRequestId
    property bool offlineMode: false
    property bool autoStartInternal: false
    property bool liteMode: false
    property bool active: false
    property var episodes: []

    color: AppColors.pageBackground

    ListView {
        id: list
        objectName: "animeWatchTabEpisodes"
        anchors.fill: parent
        anchors.topMargin: 72
        clip: true
        model: tab.episodes
        delegate: Text {
            id: row
            required property var modelData
            required property int index
            width: list.width
            padding: 12
            text: row.modelData.title || qsTr("{number} серия").replace("{number}", row.index + 1)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
        }
    }
    Text {
        anchors.centerIn: parent
        visible: tab.episodes.length === 0
        text: qsTr("Серии")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 16
    }
}
