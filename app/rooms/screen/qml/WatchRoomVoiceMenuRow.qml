import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One option of the leader's quick voice menu, on its dark background.
Item {
    id: row
    objectName: "watch-room-voice-menu-row"
    property var option: ({})
    property bool selected: false

    implicitWidth: 300
    implicitHeight: 62

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 18
        color: row.selected ? Qt.alpha(WatchRoomDarkTheme.accent, 0.22) : Qt.rgba(1, 1, 1, 0.08)
        AppIcon {
            anchors.centerIn: parent
            name: row.option.subtitles ? "subtitles" : "record_voice_over"
            size: 18
            color: row.selected ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.7)
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "watch-room-voice-menu-label"
            width: parent.width
            text: row.option.label || ""
            textFormat: Text.PlainText
            color: "white"
            font.weight: Font.Black
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: row.option.subLine || ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.weight: Font.Bold
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
    AppIcon {
        id: mark
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: row.selected ? "check_circle" : "chevron_right"
        size: 20
        color: row.selected ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.38)
    }
}
