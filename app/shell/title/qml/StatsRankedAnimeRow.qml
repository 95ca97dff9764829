import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One title of the live top: its place, poster, name and watcher count.
Rectangle {
    id: row
    property int place: 1
    property var entry: ({})
    property string countText
    property color textColor: "white"
    signal tapped()

    objectName: "anime-stats-top-row-" + row.place
    implicitHeight: 56
    radius: 14
    color: tap.containsMouse ? Qt.rgba(0.39, 0.7, 1, 0.14) : (AppColors.dark ? Qt.rgba(1, 1, 1, 0.05)
                                                                            : Qt.rgba(1, 1, 1, 0.7))
    Text {
        id: placeText
        x: 10
        width: 24
        anchors.verticalCenter: parent.verticalCenter
        text: row.place
        color: "#63B3FF"
        font.pixelSize: 15
        font.weight: Font.Black
        horizontalAlignment: Text.AlignHCenter
    }
    Rectangle {
        id: posterBox
        x: placeText.x + placeText.width + 8
        width: 30
        height: 42
        radius: 6
        color: AppColors.card
        clip: true
        anchors.verticalCenter: parent.verticalCenter
        AppImage {
            anchors.fill: parent
            visible: (row.entry.poster || "") !== ""
            source: row.entry.poster || ""
        }
    }
    Text {
        anchors.left: posterBox.right
        anchors.leftMargin: 10
        anchors.right: count.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.title || ""
        textFormat: Text.PlainText
        color: row.textColor
        font.pixelSize: 13
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
    }
    Row {
        id: count
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppIcon {
            name: "visibility"
            size: 14
            color: "#63B3FF"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: row.countText
            color: row.textColor
            font.pixelSize: 12
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
