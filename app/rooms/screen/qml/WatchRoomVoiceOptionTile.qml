import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One voice-over or subtitles option of the Kodik sheet. `option` is a row
// of the screen's option rows (label, subLine, subtitles).
Item {
    id: tile
    objectName: "watch-room-voice-option-tile"
    property var option: ({})
    property bool selected: false
    signal tapped()

    implicitHeight: surface.height + 8
    opacity: tile.enabled ? 1 : 0.9

    Rectangle {
        id: surface
        width: parent.width
        height: 60
        radius: 18
        color: tile.selected ? Qt.alpha(Qt.darker(WatchRoomDarkTheme.accent, 2.2), 0.78)
                             : Qt.alpha(WatchRoomDarkTheme.background, 0.42)
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            id: badge
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: tile.selected ? WatchRoomDarkTheme.accent : Qt.alpha(WatchRoomDarkTheme.accent, 0.14)
            AppIcon {
                anchors.centerIn: parent
                name: tile.option.subtitles ? "subtitles" : "record_voice_over"
                size: 19
                color: tile.selected ? WatchRoomDarkTheme.background : WatchRoomDarkTheme.accent
            }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: mark.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "watch-room-voice-option-label"
                width: parent.width
                text: tile.option.label || ""
                textFormat: Text.PlainText
                color: WatchRoomDarkTheme.text
                font.weight: Font.Black
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                objectName: "watch-room-voice-option-subline"
                width: parent.width
                text: tile.option.subLine || ""
                textFormat: Text.PlainText
                color: WatchRoomDarkTheme.mutedText
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        AppIcon {
            id: mark
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: tile.selected ? "check_circle" : "chevron_right"
            size: 20
            color: tile.selected ? WatchRoomDarkTheme.accent : WatchRoomDarkTheme.mutedText
        }
        TapHandler {
            enabled: tile.enabled
            onTapped: tile.tapped()
        }
        HoverHandler { cursorShape: tile.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
}
