import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Rooms

// One friend with a check box; a tap anywhere flips it.
Rectangle {
    id: tile
    objectName: "friend-pick-tile-" + userId
    property var userId: 0
    property string name
    property string initial: "?"
    property string avatar
    property bool chosen: false
    property bool animated: true
    signal changedTo(bool chosen)

    implicitHeight: Math.max(58, content.implicitHeight + 16)
    radius: 14
    color: chosen ? Qt.rgba(0.42, 0.77, 1, 0.16) : Qt.rgba(1, 1, 1, 0.05)
    border.color: chosen ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.08)
    Behavior on color { ColorAnimation { duration: 200 } }
    Behavior on border.color { ColorAnimation { duration: 200 } }

    TapHandler { onTapped: tile.changedTo(!tile.chosen) }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 8
        spacing: 10
        FriendAvatar {
            source: tile.avatar
            initial: tile.initial
            animated: tile.animated
            letterColor: "white"
            baseColor: Qt.rgba(1, 1, 1, 0.1)
        }
        Text {
            Layout.fillWidth: true
            text: tile.name
            textFormat: Text.PlainText
            color: WatchRoomDarkTheme.text
            font.weight: Font.Black
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        CheckBox {
            objectName: "friend-pick-check"
            // It shows the dialog's choice, so a click only asks for the change.
            checkable: false
            checked: tile.chosen
            onClicked: tile.changedTo(!tile.chosen)
        }
    }
}
