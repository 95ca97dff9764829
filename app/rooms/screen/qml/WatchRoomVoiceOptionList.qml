pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Rooms

// The options of the Kodik sheet: two columns from 440 px with the first
// half on the left, else one. Rows come from the screen's option rows.
Item {
    id: list
    objectName: "watch-room-voice-option-list"
    property var options: []
    property bool canChoose: false
    signal selected(int index)

    readonly property int count: list.options ? list.options.length : 0
    readonly property bool twoColumns: WatchRoomWidgetRules.voiceListTwoColumns(list.count, list.width)
    readonly property int leftCount: WatchRoomWidgetRules.voiceListLeftCount(list.count, list.width)
    readonly property real columnWidth: list.twoColumns ? (list.width - 25.4) / 2 : list.width

    implicitHeight: Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight)

    Column {
        id: leftColumn
        objectName: "watch-room-voice-left-column"
        width: list.columnWidth
        Repeater {
            model: list.options ? list.options.slice(0, list.leftCount) : []
            delegate: WatchRoomVoiceOptionTile {
                required property var modelData
                width: leftColumn.width
                option: modelData
                selected: modelData.selected === true
                enabled: list.canChoose
                onTapped: list.selected(modelData.index)
            }
        }
    }
    Rectangle {
        objectName: "watch-room-voice-divider"
        visible: list.twoColumns
        x: leftColumn.width + 12
        y: 4
        width: 1.4
        height: Math.max(0, list.height - 16)
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.25; color: Qt.alpha(WatchRoomDarkTheme.accent, 0.36) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.16) }
            GradientStop { position: 0.75; color: Qt.alpha(WatchRoomDarkTheme.accent, 0.36) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Column {
        id: rightColumn
        objectName: "watch-room-voice-right-column"
        visible: list.twoColumns
        x: leftColumn.width + 25.4
        width: list.columnWidth
        Repeater {
            model: list.twoColumns && list.options ? list.options.slice(list.leftCount) : []
            delegate: WatchRoomVoiceOptionTile {
                required property var modelData
                width: rightColumn.width
                option: modelData
                selected: modelData.selected === true
                enabled: list.canChoose
                onTapped: list.selected(modelData.index)
            }
        }
    }
}
