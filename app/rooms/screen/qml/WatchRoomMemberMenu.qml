import QtQuick
import Quorvinel.Rooms

// The action menu of one member row: 48 px entries, disabled ones dimmed,
// the kick in the error colour, a divider between social and moderation.
WatchRoomDarkMenu {
    id: menu
    objectName: "watch-room-member-menu"
    property var userId: 0
    // Maps of WatchRoomScreenState.memberMenu.
    property var entries: []
    signal chosen(var userId, string action)

    function choose(action) { chosen(userId, action) }

    Instantiator {
        model: menu.entries
        delegate: WatchRoomDarkMenuItem {
            id: entryItem
            required property var modelData
            readonly property WatchRoomMemberMenu host: entryItem.menu as WatchRoomMemberMenu
            height: modelData.divider ? 16 : 48
            enabled: !modelData.divider && modelData.enabled
            text: modelData.divider ? "" : modelData.label
            contentItem: Text {
                text: entryItem.text
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                color: entryItem.modelData.danger ? "#ff6b6b" : WatchRoomDarkTheme.text
                opacity: entryItem.enabled ? 1 : 0.66
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: if (host) host.choose(modelData.value)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
