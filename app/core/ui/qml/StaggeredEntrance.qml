import QtQuick
import Quorvinel.Core.Ui

// One piece of a staggered entrance: fades in and slides up from 12 % of its
// own height over its slice of the shared animation. The slide is a
// transform, so taps land where the piece is drawn.
Item {
    id: entrance
    // The shared animation, 0 to 1.
    property real animation: 1
    property int index: 0
    default property alias content: holder.data
    readonly property real progress: StaggeredEntranceMath.progress(entrance.animation, entrance.index)

    // The child fills the piece (anchors.fill: parent); the piece takes its implicit size.
    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    opacity: entrance.progress
    transform: Translate { y: (1 - entrance.progress) * 0.12 * entrance.height }

    Item {
        id: holder
        anchors.fill: parent
    }
}
