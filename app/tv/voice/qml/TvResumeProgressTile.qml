import QtQuick
import Quorvinel.Core.Ui

// Where the chosen episode stopped: the summary text and a thin bar.
Rectangle {
    id: tile
    property string text: ""
    property real fraction: 0
    property bool completed: false

    implicitHeight: column.implicitHeight + 28
    radius: 18
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.22)
    Column {
        id: column
        x: 16
        y: 14
        width: tile.width - 32
        spacing: 10
        Row {
            spacing: 10
            width: parent.width
            AppIcon { name: "history"; size: 22; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "tvResumeProgressText"
                width: parent.width - 32
                text: tile.text
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Rectangle {
            width: parent.width
            height: 5
            radius: 2.5
            color: Qt.rgba(1, 1, 1, 0.16)
            Rectangle {
                objectName: "tvResumeProgressBar"
                height: parent.height
                radius: parent.radius
                width: parent.width * (tile.completed ? 1 : Math.max(0, Math.min(1, tile.fraction || 0)))
                color: AppColors.primary
            }
        }
    }
}
