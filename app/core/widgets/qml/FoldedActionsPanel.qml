pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The floating column of folded actions: each in a 40 × 40 box, 4 apart; a
// pointer lifted over one also reports to the owner, who closes the panel.
Rectangle {
    id: panel
    objectName: "foldedActionsPanel"
    // The action items (a list of items), shown in order; empty entries are skipped.
    property var actions: []
    readonly property bool dark: AppColors.dark
    signal actionPressed()

    // A button takes the press itself: its release tells the panel.
    function followRelease(action: var) {
        if (action && action.released)
            action.released.connect(panel.actionPressed);
    }

    implicitWidth: 40 + 2 * 6
    implicitHeight: slots.implicitHeight + 2 * 7
    radius: 20
    color: panel.dark ? Qt.rgba(17 / 255, 30 / 255, 46 / 255, 0.98) : Qt.alpha(AppColors.surface, 0.98)
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, panel.dark ? 0.24 : 0.42)

    SoftShadow {
        anchors.fill: parent
        z: -1
        shadowOpacity: panel.dark ? 0.36 : 0.14
        blurRadius: 22
        cornerRadius: panel.radius
        offsetY: 10
    }

    Column {
        id: slots
        x: 6
        y: 7
        spacing: 4
        Repeater {
            model: panel.actions.length
            delegate: Item {
                id: slot
                required property int index
                readonly property Item action: slot.index < panel.actions.length ? panel.actions[slot.index] as Item : null
                visible: slot.action !== null
                width: 40
                height: slot.visible ? 40 : 0
                function adopt() {
                    if (!slot.action || slot.action.parent === slot)
                        return;
                    slot.action.parent = slot;
                    slot.action.anchors.centerIn = slot;
                    panel.followRelease(slot.action);
                }
                onActionChanged: slot.adopt()
                Component.onCompleted: slot.adopt()
                // Other actions: the press passes through to them and tells the panel.
                TapHandler {
                    gesturePolicy: TapHandler.DragThreshold
                    grabPermissions: PointerHandler.ApprovesTakeOverByAnything
                    onTapped: panel.actionPressed()
                }
            }
        }
    }
}
