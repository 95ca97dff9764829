pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate

// The kind's features, two to a row (12 apart, tiles 1.82 times as wide as
// high) or one to a row (10 apart); feature k enters with index k + 1.
Item {
    id: grid
    objectName: "auth-gate-feature-grid"
    property real animation: 1
    property var features: []
    property bool twoColumns: false
    readonly property real tileWidth: grid.twoColumns ? (grid.width - 12) / 2 : grid.width

    implicitHeight: grid.twoColumns ? pairs.height : single.height
    height: implicitHeight

    Grid {
        id: pairs
        visible: grid.twoColumns
        columns: 2
        spacing: 12
        Repeater {
            model: grid.twoColumns ? grid.features : []
            Item {
                id: pairSlot
                required property var modelData
                required property int index
                width: grid.tileWidth
                height: grid.tileWidth / 1.82
                StaggeredEntrance {
                    anchors.fill: parent
                    animation: grid.animation
                    index: pairSlot.index + 1
                    AuthGateFeatureTile { anchors.fill: parent; heightFixed: true; feature: pairSlot.modelData }
                }
            }
        }
    }

    Column {
        id: single
        visible: !grid.twoColumns
        width: grid.width
        spacing: 10
        Repeater {
            model: grid.twoColumns ? [] : grid.features
            Item {
                id: singleSlot
                required property var modelData
                required property int index
                width: grid.width
                height: singleEntry.implicitHeight
                StaggeredEntrance {
                    id: singleEntry
                    anchors.fill: parent
                    animation: grid.animation
                    index: singleSlot.index + 1
                    AuthGateFeatureTile { anchors.fill: parent; feature: singleSlot.modelData }
                }
            }
        }
    }
}
