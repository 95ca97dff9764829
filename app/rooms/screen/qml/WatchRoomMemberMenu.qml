import QtQuick
import Quorvinel.Core.Ui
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

    // As wide as its widest entry needs for its whole label, within 160
    // and 280: past that a label ends in an ellipsis.
    width: {
        let widest = 160
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.neededWidth !== undefined)
                widest = Math.max(widest, entry.neededWidth + menu.leftPadding + menu.rightPadding)
        }
        return Math.min(280, Math.ceil(widest))
    }

    Instantiator {
        model: menu.entries
        delegate: WatchRoomDarkMenuItem {
            id: entryItem
            required property var modelData
            readonly property WatchRoomMemberMenu host: entryItem.menu as WatchRoomMemberMenu
            readonly property real neededWidth: entryItem.leftPadding + 28 + Math.ceil(labelMetrics.advanceWidth) + 1
                                                + entryItem.rightPadding
            // The label's whole width, in the label's font.
            TextMetrics {
                id: labelMetrics
                text: entryItem.text
                font.weight: Font.ExtraBold
            }
            height: modelData.divider ? 16 : 48
            enabled: !modelData.divider && modelData.enabled
            text: modelData.divider ? "" : modelData.label
            // The icon, 10 px, then the label; a disabled entry dims both.
            contentItem: Row {
                visible: !entryItem.modelData.divider
                spacing: 10
                opacity: entryItem.enabled ? 1 : 0.66
                AppIcon {
                    objectName: "watch-room-member-menu-icon"
                    anchors.verticalCenter: parent.verticalCenter
                    // The icon font has the filled glyphs only.
                    name: String(entryItem.modelData.icon || "").replace(/_outlined$/, "")
                    size: 18
                    color: entryItem.modelData.danger ? "#ff6b6b" : WatchRoomDarkTheme.text
                }
                Text {
                    objectName: "watch-room-member-menu-label"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, entryItem.availableWidth - 28)
                    text: entryItem.text
                    elide: Text.ElideRight
                    font.weight: Font.ExtraBold
                    color: entryItem.modelData.danger ? "#ff6b6b" : WatchRoomDarkTheme.text
                }
            }
            onTriggered: if (host) host.choose(modelData.value)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
