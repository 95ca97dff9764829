import QtQuick
import QtQuick.Layouts
import Quorvinel.Rooms

// Friends with check boxes in one to three columns by the width given; each
// column a run of consecutive friends, thin fading lines between them.
Item {
    id: grid
    objectName: "friend-pick-grid"
    // Maps with userId, name, initial, avatar.
    property var friends: []
    property var chosenIds: []
    property bool animated: true
    signal toggled(var userId, bool chosen)

    readonly property var columns: FriendPickLayout.columns(friends.length, width)
    // Per column, the friends it shows with their chosen flag.
    readonly property var columnEntries: {
        const out = []
        for (let c = 0; c < columns.length; ++c) {
            const entries = []
            for (let i = 0; i < columns[c].length; ++i) {
                const friend = friends[columns[c][i]]
                entries.push({"userId": friend.userId, "name": friend.name, "initial": friend.initial,
                              "avatar": friend.avatar, "chosen": isChosen(friend.userId)})
            }
            out.push(entries)
        }
        return out
    }
    implicitHeight: row.implicitHeight

    function isChosen(id) {
        for (let i = 0; i < chosenIds.length; ++i)
            if (chosenIds[i] === id) return true
        return false
    }

    RowLayout {
        id: row
        width: grid.width
        spacing: 0
        Repeater {
            model: grid.columnEntries
            delegate: RowLayout {
                id: columnRow
                required property int index
                required property var modelData
                readonly property FriendPickGrid host: parent ? parent.parent as FriendPickGrid : null
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: host ? host.width / Math.max(1, host.columns.length) : 0
                spacing: 0
                Rectangle {
                    visible: columnRow.index > 0
                    Layout.fillHeight: true
                    width: 1
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.14) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
                Column {
                    id: tiles
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.margins: 4
                    spacing: 8
                    readonly property FriendPickGrid host: columnRow.host
                    Repeater {
                        model: columnRow.modelData
                        delegate: FriendPickTile {
                            id: tile
                            required property var modelData
                            readonly property FriendPickGrid grid: parent && parent.parent && parent.parent.parent
                                                                   ? parent.parent.parent.parent as FriendPickGrid : null
                            width: parent ? parent.width : 0
                            userId: modelData.userId
                            name: modelData.name
                            initial: modelData.initial
                            avatar: modelData.avatar
                            animated: grid ? grid.animated : false
                            chosen: modelData.chosen
                            onChangedTo: (on) => { if (tile.grid) tile.grid.toggled(tile.modelData.userId, on) }
                        }
                    }
                }
            }
        }
    }
}
