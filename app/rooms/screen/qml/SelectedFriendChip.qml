import QtQuick
import Quorvinel.Core.Ui
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One chosen friend as a pill with a cross that removes it.
Rectangle {
    id: chip
    objectName: "selected-friend-chip-" + userId
    property var userId: 0
    property string name
    property string avatar
    property bool active: true
    property bool animated: true
    signal remove()

    readonly property string shownName: name.trim() === "" ? "?" : name.trim()
    implicitWidth: content.implicitWidth + 12
    implicitHeight: 38
    radius: 19
    color: WatchRoomCreateColors.tint(0.08)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        spacing: 6
        FriendAvatar {
            radiusSize: 14
            source: chip.avatar
            initial: chip.shownName.charAt(0).toUpperCase()
            animated: chip.animated
        }
        Text {
            Layout.maximumWidth: 112
            text: chip.shownName
            textFormat: Text.PlainText
            color: WatchRoomCreateColors.text
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        AppIcon {
            objectName: "selected-friend-remove"
            name: "close"
            size: 16
            color: WatchRoomCreateColors.mutedText
            TapHandler { onTapped: if (chip.active) chip.remove() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
