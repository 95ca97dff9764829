pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The actions of one message, floating at the pointer: the nine reactions
// (the own one highlighted), a divider, then one row per action, the
// destructive one in the error colour. Closes with a choice ("react:" and a
// key, or the action's key), or on a tap outside without one.
Popup {
    id: panel
    objectName: "pmMessageActionPanel"

    property var actions: []
    property var reactions: []
    property string ownReaction

    signal chosen(string choice)

    // At least 236; the nine reactions need a little more.
    width: Math.max(236, panel.reactions.length * 30 + 16)
    padding: 8
    // Kept inside the window.
    margins: 8
    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 110 } }

    function choose(choice) {
        panel.close()
        panel.chosen(choice)
    }

    background: Rectangle {
        radius: 14
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    Column {
        spacing: 4

        Row {
            objectName: "ReactionPicker"
            spacing: 2
            Repeater {
                model: panel.reactions
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    width: 28
                    height: 32
                    radius: 8
                    color: option.modelData.key === panel.ownReaction ? Qt.alpha(AppColors.primary, 0.22) : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: option.modelData.emoji
                        font.pixelSize: 18
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: panel.choose("react:" + option.modelData.key)
                    }
                }
            }
        }

        Rectangle {
            width: panel.availableWidth
            height: 1
            color: AppColors.outlineVariant
        }

        Repeater {
            model: panel.actions
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "pmMessageAction_" + row.modelData.key
                width: panel.availableWidth
                height: 40
                contentItem: Row {
                    spacing: 12
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 20
                        color: row.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label
                        font.pixelSize: 14
                        color: row.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                    }
                }
                onClicked: panel.choose(row.modelData.key)
            }
        }
    }
}
