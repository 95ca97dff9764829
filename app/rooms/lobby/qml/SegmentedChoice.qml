pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Rooms

// Two choices side by side; the chosen one filled.
Rectangle {
    id: choice
    property var labels: []
    property var enabledFlags: [true, true]
    property int current: 0
    property bool active: true
    signal chosen(int index)

    implicitHeight: 44
    radius: 14
    color: WatchRoomCreateColors.tint(0.06)

    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: choice.labels
            delegate: Rectangle {
                id: segment
                required property int index
                required property var modelData
                readonly property bool usable: choice.active && choice.enabledFlags[segment.index] !== false
                objectName: "segment-" + segment.index
                width: (choice.width - 8) / Math.max(1, choice.labels.length)
                height: choice.height - 8
                radius: 11
                color: segment.index === choice.current ? WatchRoomCreateColors.accent : "transparent"
                opacity: segment.usable ? 1 : 0.4
                Behavior on color { ColorAnimation { duration: 160 } }
                Text {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: segment.modelData
                    font.bold: true
                    font.pixelSize: 14
                    color: segment.index === choice.current ? WatchRoomCreateColors.accentInk : WatchRoomCreateColors.text
                }
                HoverHandler { cursorShape: segment.usable ? Qt.PointingHandCursor : Qt.ArrowCursor }
                TapHandler { enabled: segment.usable; onTapped: choice.chosen(segment.index) }
            }
        }
    }
}
