pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Rooms

// The room's card on the dark header: the poster, the title (one line, cut
// with an ellipsis) and the room's chips.
Item {
    id: card
    objectName: "watch-room-card"
    // The screen's summaryCard values: title, poster, chips.
    property var room: ({})
    property bool animate: !AppSettings.watchRoomsAnimationsDisabled

    implicitWidth: 320
    implicitHeight: Math.max(52, column.implicitHeight)

    Rectangle {
        id: poster
        objectName: "watch-room-card-poster"
        width: 38
        height: 52
        radius: 9
        clip: true
        color: WatchRoomDarkTheme.background
        // The poster keeps the box's rounded corners.
        RoundedClip {
            objectName: "watch-room-card-poster-clip"
            anchors.fill: parent
            radius: poster.radius
            visible: (card.room.poster || "") !== ""
            AppImage {
                id: posterImage
                anchors.fill: parent
                visible: (card.room.poster || "") !== ""
                source: card.room.poster || ""
                fillMode: Image.PreserveAspectCrop
                decodeWidth: 120
                animate: card.animate
            }
        }
        AppIcon {
            anchors.centerIn: parent
            visible: !posterImage.visible
            name: "movie"
            size: 20
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }
    Column {
        id: column
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            objectName: "watch-room-card-title"
            width: parent.width
            text: card.room.title || ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: "white"
            font.weight: Font.Black
            font.pixelSize: 15
        }
        Flow {
            objectName: "watch-room-card-chips"
            width: parent.width
            spacing: 6
            Repeater {
                model: card.room.chips || []
                delegate: WatchRoomInfoChip {
                    required property var modelData
                    icon: modelData.icon
                    label: modelData.label
                }
            }
        }
    }
}
