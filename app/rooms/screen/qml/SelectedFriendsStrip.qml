import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The friends chosen so far, scrolling sideways, and the add button.
Rectangle {
    id: strip
    objectName: "selected-friends-strip"
    // Maps with userId, name, avatar.
    property var friends: []
    property int count: friends.length
    property int maximum: 20
    property bool active: true
    property bool animated: true
    signal remove(var userId)
    signal add()

    implicitHeight: 54
    radius: 16
    color: WatchRoomCreateColors.tint(0.05)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 7
        spacing: 8
        Text {
            objectName: "selected-friends-hint"
            visible: strip.friends.length === 0
            Layout.fillWidth: true
            text: qsTr("Добавьте друзей через кнопку +")
            color: WatchRoomCreateColors.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        ListView {
            visible: strip.friends.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: strip.friends
            delegate: SelectedFriendChip {
                id: chipDelegate
                required property var modelData
                readonly property SelectedFriendsStrip host: chipDelegate.ListView.view
                                                             ? chipDelegate.ListView.view.parent.parent as SelectedFriendsStrip
                                                             : null
                y: (chipDelegate.ListView.view ? chipDelegate.ListView.view.height - height : 0) / 2
                userId: modelData.userId
                name: modelData.name
                avatar: modelData.avatar || ""
                active: host ? host.active : false
                animated: host ? host.animated : false
                onRemove: if (host) host.remove(modelData.userId)
            }
        }
        Rectangle {
            objectName: "selected-friends-add"
            width: 40
            height: 40
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0; color: WatchRoomCreateColors.accent }
                GradientStop { position: 1; color: "#3a7bd5" }
            }
            AppIcon {
                objectName: "selected-friends-add-icon"
                anchors.centerIn: parent
                name: "add"
                size: 22
                color: WatchRoomCreateColors.accentInk
            }
            ToolTip {
                text: AppTexts.fill(qsTr("Выбрано {count}/{max}"), {"count": strip.count, "max": strip.maximum})
                visible: addHover.hovered
            }
            HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: if (strip.active) strip.add() }
        }
    }
}
