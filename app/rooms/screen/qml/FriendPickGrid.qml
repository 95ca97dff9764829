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
            model: grid.columns.length
            delegate: RowLayout {
                id: columnRow
                required property int index
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: grid.width / grid.columns.length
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
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.margins: 4
                    spacing: 8
                    Repeater {
                        model: grid.columns[columnRow.index]
                        delegate: FriendPickTile {
                            required property int modelData
                            readonly property var entry: grid.friends[modelData]
                            width: parent.width
                            userId: entry.userId
                            name: entry.name
                            initial: entry.initial
                            avatar: entry.avatar
                            animated: grid.animated
                            chosen: grid.isChosen(entry.userId)
                            onChangedTo: (on) => grid.toggled(entry.userId, on)
                        }
                    }
                }
            }
        }
    }
}
