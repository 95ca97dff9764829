pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared

// A message's menu floating beside an anchor (a rectangle in the window's
// coordinates): the reaction picker with the own reaction, a faint divider,
// then one row per entry, destructive ones in the error colour. Closes
// with the entry's key or "react:" and a key, or on a tap outside without
// a choice.
Popup {
    id: panel
    objectName: "chat-message-context-menu-panel"

    // Maps of key, icon, label (translated), destructive.
    property var entries: []
    property string currentReaction
    property rect anchorRect: Qt.rect(0, 0, 1, 1)

    signal chosen(string choice)

    readonly property real windowWidth: panel.parent ? panel.parent.width : 0
    readonly property real windowHeight: panel.parent ? panel.parent.height : 0
    readonly property real panelWidth: Math.max(236, Math.min(300, Math.max(0, panel.windowWidth - 16)))

    // 8 to the right of the anchor when it fits, else 8 to its left, else
    // centred on it; its top at the anchor's; 8 inside the window.
    function placedX() {
        const right = panel.anchorRect.x + panel.anchorRect.width + 8
        const left = panel.anchorRect.x - 8 - panel.panelWidth
        let x = right + panel.panelWidth <= panel.windowWidth - 8 ? right
              : left >= 8 ? left : panel.anchorRect.x + panel.anchorRect.width / 2 - panel.panelWidth / 2
        return Math.max(8, Math.min(x, panel.windowWidth - 8 - panel.panelWidth))
    }
    function placedY() {
        return Math.max(8, Math.min(panel.anchorRect.y, panel.windowHeight - 8 - panel.height))
    }

    function openAt(rect) {
        panel.anchorRect = rect
        panel.open()
    }

    function choose(choice) {
        panel.close()
        panel.chosen(choice)
    }

    parent: Overlay.overlay
    x: panel.placedX()
    y: panel.placedY()
    width: panel.panelWidth
    padding: 0
    // A transparent barrier: a press outside closes the panel and reaches
    // nothing under it.
    modal: true
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition {
        NumberAnimation {
            property: "opacity"; from: 0; to: 1; duration: 110
            easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    background: Rectangle {
        radius: 18
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    Column {
        spacing: 0

        ReactionPicker {
            anchors.horizontalCenter: parent.horizontalCenter
            current: panel.currentReaction
            onPicked: (key) => panel.choose("react:" + key)
        }

        Rectangle {
            width: panel.width
            height: 1
            color: Qt.alpha(AppColors.outline, 0.5)
        }

        Repeater {
            model: panel.entries
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "messageMenuEntry_" + row.modelData.key
                width: panel.width
                height: 44
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                // The style's own row background is light: rows take the panel's colour.
                // The last row's light keeps to the panel's round bottom corners
                // (the square of its rectangle cut away above, not beneath).
                background: Item {
                    clip: true
                    Rectangle {
                        readonly property real corner: row.index === panel.entries.length - 1 ? 18 : 0
                        y: -corner
                        width: parent.width
                        height: parent.height + corner
                        radius: corner
                        antialiasing: true
                        color: row.hovered || row.down ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent"
                    }
                }
                contentItem: Row {
                    spacing: 12
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 20
                        color: row.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                    }
                    Text {
                        objectName: "messageMenuEntryLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: row.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                    }
                }
                onClicked: panel.choose(row.modelData.key)
            }
        }
    }
}
