pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared

// The nine reactions in two centred rows (five, then four); the current one
// is filled and ringed. A tap reports the key, also for the current one.
Item {
    id: picker
    objectName: "ReactionPicker"

    // The message's own reaction as the server gave it (an alias or emoji too).
    property string current
    readonly property string currentKey: ChatReactions.normalize(picker.current)
    readonly property var options: ChatReactions.options()

    signal picked(string key)

    implicitWidth: rows.implicitWidth + 20
    implicitHeight: rows.implicitHeight + 16

    component Choice: Rectangle {
        id: choice
        required property var option
        readonly property bool selected: choice.option.key === picker.currentKey
        objectName: "reactionPicker_" + choice.option.key
        width: 38
        height: 38
        radius: 19
        color: choice.selected ? AppColors.primaryContainer : Qt.alpha(AppColors.surfaceForegroundVariant, 0.08)
        border.width: choice.selected ? 1.7 : 1
        border.color: choice.selected ? AppColors.primary : Qt.alpha(AppColors.outline, 0.4)
        Behavior on color { ColorAnimation { duration: 200 } }

        Text {
            anchors.centerIn: parent
            text: choice.option.emoji
            font.pixelSize: 20
            // A colour emoji keeps its own colours; one drawn from a plain
            // font takes the ink of its circle.
            color: choice.selected ? AppColors.primaryContainerForeground : AppColors.surfaceForeground
        }
        MouseArea {
            id: choiceArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: picker.picked(choice.option.key)
        }
        ToolTip.visible: choiceArea.containsMouse
        ToolTip.text: choice.option.label
        ToolTip.delay: 500
    }

    Column {
        id: rows
        anchors.centerIn: parent
        spacing: 4
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Repeater {
                model: picker.options.slice(0, 5)
                delegate: Choice {
                    required property var modelData
                    option: modelData
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Repeater {
                model: picker.options.slice(5)
                delegate: Choice {
                    required property var modelData
                    option: modelData
                }
            }
        }
    }
}
