pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui

// A message's reactions as wrapping chips: the emoji, the count above 1,
// the own one filled. Takes no space without reactions.
Flow {
    id: chips
    objectName: "ReactionChips"

    // Maps (or MessageReaction values) of key, emoji, count, mine.
    property var reactions: []

    signal chipTapped(string key)

    visible: chips.reactions.length > 0
    height: chips.reactions.length > 0 ? implicitHeight : 0
    spacing: 4

    Repeater {
        model: chips.reactions
        delegate: Rectangle {
            id: chip
            required property var modelData
            required property int index
            objectName: "reactionChip_" + chip.modelData.key
            height: 26
            width: chipRow.implicitWidth + 16
            radius: 13
            color: chip.modelData.mine ? AppColors.primaryContainer : Qt.alpha(AppColors.surfaceForegroundVariant, 0.08)
            border.width: 1
            border.color: chip.modelData.mine ? AppColors.primary : Qt.alpha(AppColors.outline, 0.35)
            Behavior on color { ColorAnimation { duration: 200 } }

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 3
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.emoji
                    font.pixelSize: 15
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.modelData.count > 1
                    text: chip.modelData.count
                    font.pixelSize: 12
                    font.weight: Font.ExtraBold
                    color: chip.modelData.mine ? AppColors.primaryText : AppColors.surfaceForeground
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: chips.chipTapped(chip.modelData.key)
            }
        }
    }
}
