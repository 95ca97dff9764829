pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui

// The floating column of composer actions a narrow composer folds away:
// each action in a 40 × 40 slot, 4 apart; a tap on a slot also reports to
// the owner, who folds the panel up again.
Rectangle {
    id: panel
    objectName: "FoldedActionsPanel"

    // The action items, shown in order.
    property list<Item> actions
    signal actionTapped()

    width: 40 + 12
    height: slots.implicitHeight + 12
    radius: 14
    color: AppColors.dark ? Qt.rgba(22 / 255, 30 / 255, 44 / 255, 0.97) : Qt.alpha(AppColors.surface, 0.97)
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.2)

    SoftShadow {
        anchors.fill: parent
        z: -1
        shadowOpacity: 0.18
        blurRadius: 14
        cornerRadius: panel.radius
        offsetY: 4
    }

    Column {
        id: slots
        x: 6
        y: 6
        spacing: 4
        Repeater {
            model: panel.actions.length
            delegate: Item {
                id: slot
                required property int index
                width: 40
                height: 40
                Component.onCompleted: {
                    const action = panel.actions[slot.index]
                    action.parent = slot
                    action.anchors.centerIn = slot
                }
                // Lets the tap reach the action and tells the panel.
                TapHandler {
                    gesturePolicy: TapHandler.DragThreshold
                    grabPermissions: PointerHandler.ApprovesTakeOverByAnything
                    onTapped: panel.actionTapped()
                }
            }
        }
    }
}
