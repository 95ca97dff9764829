import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One button in place of a row of composer actions: hovering or pressing it
// opens a panel of them above it, which closes 180 ms after the pointer has
// left both, 120 ms after an action was pressed, or on a press elsewhere.
Item {
    id: root
    property list<Item> actions
    property string label
    readonly property ExpandableActionsState panelState: panelState
    readonly property Item panel: actionsPanel

    implicitWidth: 48
    implicitHeight: 48

    ExpandableActionsState {
        id: panelState
        actionCount: root.actions.length
    }

    HoverHandler {
        id: buttonHover
        onHoveredChanged: buttonHover.hovered ? panelState.buttonEntered() : panelState.buttonExited()
    }
    Connections {
        target: panelState
        function onChanged() {
            if (panelState.entry && !layer.visible)
                layer.open();
            else if (!panelState.entry && layer.visible)
                layer.close();
        }
    }

    ToolButton {
        id: toggle
        objectName: "expandableActionsToggle"
        anchors.centerIn: parent
        width: 36
        height: 36
        padding: 0
        // A press leaves the focus where it was (a composer's input); the
        // keyboard still reaches it by Tab.
        focusPolicy: Qt.TabFocus
        enabled: root.actions.length > 0
        ToolTip.visible: toggle.hovered
        ToolTip.text: panelState.tooltipFor(root.label)
        ToolTip.delay: 500
        onClicked: panelState.toggle()
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                name: "more_horiz"
                size: 22
                color: AppColors.surfaceForeground
                scale: panelState.open ? 0 : 1
                Behavior on scale { NumberAnimation { duration: 140; easing.type: Easing.Linear } }
            }
            AppIcon {
                anchors.centerIn: parent
                name: "close"
                size: 22
                color: AppColors.surfaceForeground
                scale: panelState.open ? 1 : 0
                Behavior on scale { NumberAnimation { duration: 140; easing.type: Easing.Linear } }
            }
        }
    }

    Popup {
        id: layer
        objectName: "expandableActionsLayer"
        // Bottom-right corner at the button's top-right, 8 above it.
        x: root.width - layer.width
        y: -layer.height - 8
        padding: 0
        modal: false
        focus: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        // A press elsewhere or Escape closes at once.
        onClosed: {
            if (panelState.entry)
                panelState.closePanel(true);
        }
        background: null
        enter: null
        exit: null
        implicitWidth: motion.implicitWidth
        implicitHeight: motion.implicitHeight

        Item {
            id: motion
            implicitWidth: actionsPanel.implicitWidth
            implicitHeight: actionsPanel.implicitHeight
            property real t: panelState.open ? 1 : 0
            Behavior on t {
                NumberAnimation {
                    objectName: "expandableActionsMotion"
                    duration: 170
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                }
            }
            // Only an open panel takes clicks.
            enabled: panelState.open
            opacity: motion.t
            transform: [
                Scale {
                    origin.x: motion.width
                    origin.y: motion.height
                    xScale: 0.96 + 0.04 * motion.t
                    yScale: 0.96 + 0.04 * motion.t
                },
                Translate { y: (1 - motion.t) * 14 }
            ]
            HoverHandler {
                id: panelHover
                onHoveredChanged: panelHover.hovered ? panelState.panelEntered() : panelState.panelExited()
            }
            FoldedActionsPanel {
                id: actionsPanel
                actions: root.actions
                width: actionsPanel.implicitWidth
                height: actionsPanel.implicitHeight
                onActionPressed: panelState.actionPressed()
            }
        }
    }
}
