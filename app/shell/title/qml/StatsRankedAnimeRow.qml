import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One title of the live top: "#place", the poster, the name, the teal
// watcher pill and a chevron; the whole tile opens the title.
Rectangle {
    id: row
    property int place: 1
    property var entry: ({})
    property string countText
    property color textColor: "white"
    property color accentColor: "#63B3FF"
    readonly property string posterUrl: (row.entry.poster || "").trim()
    readonly property color teal: "#7BE6D6"
    signal tapped()

    objectName: "anime-stats-top-row-" + row.place
    implicitHeight: 56 + 16
    radius: 18
    color: tap.containsMouse ? Qt.rgba(0.39, 0.7, 1, 0.14) : (AppColors.dark ? Qt.rgba(1, 1, 1, 0.05)
                                                                            : Qt.rgba(1, 1, 1, 0.7))
    Text {
        id: placeText
        objectName: "anime-stats-top-row-place"
        x: 8
        width: 34
        anchors.verticalCenter: parent.verticalCenter
        text: "#" + row.place
        color: row.accentColor
        font.pixelSize: 15
        font.weight: Font.Black
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }
    Rectangle {
        id: posterBox
        objectName: "anime-stats-top-row-poster"
        x: placeText.x + placeText.width + 6
        width: 40
        height: 56
        radius: 12
        color: Qt.alpha(row.accentColor, 0.14)
        clip: true
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            objectName: "anime-stats-top-row-placeholder"
            anchors.centerIn: parent
            visible: row.posterUrl === "" || picture.failed
            name: "movie"
            size: 20
            color: row.accentColor
        }
        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            AppImage {
                id: picture
                anchors.fill: parent
                visible: row.posterUrl !== ""
                source: row.posterUrl
                decodeWidth: AppSettings.trafficSaverEnabled ? 160 : 260
                // A failed poster shows the film placeholder alone, not a
                // broken picture over it.
                error: Component { Item {} }
            }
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
        font.weight: Font.Black
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
    }
    Rectangle {
        id: count
        objectName: "anime-stats-top-row-count"
        anchors.right: chevron.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: countRow.implicitWidth + 16
        height: 24
        radius: height / 2
        color: Qt.alpha(row.teal, 0.12)
        border.width: 1
        border.color: Qt.alpha(row.teal, 0.23)
        Row {
            id: countRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                name: "visibility"
                size: 14
                color: row.teal
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: row.countText
                color: row.teal
                font.pixelSize: 12
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 18
        color: Qt.alpha(row.textColor, 0.6)
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
