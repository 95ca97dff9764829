import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// While an episode is prepared: the poster (or a play icon) and the title.
Rectangle {
    id: view
    property string posterUrl: ""
    property string title: ""
    color: "#0b0b0d"

    Column {
        anchors.centerIn: parent
        width: Math.min(420, view.width - 32)
        spacing: 14
        Item {
            width: parent.width
            height: 180
            visible: view.posterUrl.trim().length > 0
            RoundedClip {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 180
                radius: 16
                AppImage {
                    objectName: "tvPlayerLoadingPoster"
                    anchors.fill: parent
                    source: view.posterUrl.trim()
                }
            }
        }
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.posterUrl.trim().length === 0
            name: "play_circle_outline"
            size: 96
            color: "white"
        }
        Text {
            objectName: "tvPlayerLoadingTitle"
            width: parent.width
            text: view.title
            color: "white"
            font.bold: true
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: qsTr("Подготавливаем TV-плеер к просмотру…")
            color: Qt.rgba(1, 1, 1, 0.62)
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
