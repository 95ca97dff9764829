import QtQuick
import Quorvinel.Core.Ui

// Stands in for the title statistics screen with its inputs.
Rectangle {
    id: screen
    objectName: "animeStatsScreen"
    property var anime: null
    property real animeId: 0
    property real viewCount: 0
    property real commentCount: 0
    property color accentColor: "#4A90FF"
    color: AppColors.dark ? "#101318" : AppColors.pageBackground
    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            text: qsTr("Просмотры") + ": " + screen.viewCount
            color: screen.accentColor
            font.pixelSize: 16
        }
        Text {
            text: qsTr("Комментарии") + ": " + screen.commentCount
            color: screen.accentColor
            font.pixelSize: 16
        }
    }
}
