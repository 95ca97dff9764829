import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One rooms setting: icon, title, description and its switch; a tap on the
// tile flips it like the switch does.
Rectangle {
    id: tile
    property string icon
    property string title
    property string description
    property bool value: false
    signal toggled(bool value)

    implicitHeight: row.implicitHeight + 24
    radius: 18
    color: value ? Qt.rgba(0.42, 0.77, 1, 0.14) : Qt.rgba(1, 1, 1, 0.05)
    border.color: value ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.08)

    TapHandler { onTapped: tile.toggled(!tile.value) }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            width: 46
            height: 46
            radius: 14
            color: tile.value ? Qt.rgba(0.42, 0.77, 1, 0.22) : Qt.rgba(1, 1, 1, 0.08)
            AppIcon {
                objectName: "room-setting-icon"
                anchors.centerIn: parent
                name: tile.icon
                size: 22
                color: tile.value ? WatchRoomDarkTheme.accent : WatchRoomDarkTheme.text
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Text {
                width: parent.width
                text: tile.title
                color: WatchRoomDarkTheme.text
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: tile.description
                color: WatchRoomDarkTheme.mutedText
                lineHeight: 1.25
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: "room-setting-switch"
            checked: tile.value
            onToggled: tile.toggled(checked)
        }
    }
}
