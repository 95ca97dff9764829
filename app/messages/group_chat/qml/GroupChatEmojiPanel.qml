pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui

// The screen's emoji panel under the composer: 60 emoji in 8 columns; its
// height animates between 0 and 246 and its content is clipped.
Rectangle {
    id: panel
    objectName: "groupChatEmojiPanel"

    property bool open: false
    property var emoji: []
    signal picked(string emoji)
    // The cells are made at the first opening: most visits never open it.
    property bool opened: false
    onOpenChanged: if (panel.open) panel.opened = true
    Component.onCompleted: if (panel.open) panel.opened = true

    height: panel.open ? 246 : 0
    clip: true
    color: AppColors.dark ? Qt.rgba(8 / 255, 18 / 255, 34 / 255, 0.96) : AppColors.surface
    // The ease-out curve (0, 0, 0.58, 1).
    Behavior on height {
        NumberAnimation {
            duration: 160
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Qt.alpha(AppColors.outline, AppColors.dark ? 0.18 : 0.28)
    }

    GridView {
        id: grid
        objectName: "groupChatEmojiGrid"
        x: 10
        y: 4
        width: panel.width - 20
        height: 246 - 14
        cellWidth: width / 8
        cellHeight: 42 + 4
        model: panel.opened ? panel.emoji : []
        interactive: contentHeight > height
        delegate: Item {
            id: cell
            required property string modelData
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            Rectangle {
                objectName: "groupChatEmoji" + cell.index
                anchors.centerIn: parent
                width: cell.width - 6
                height: 42
                radius: 10
                color: cellMouse.containsMouse ? Qt.alpha(AppColors.primary, 0.12) : "transparent"
                Text {
                    objectName: "groupChatEmojiGlyph" + cell.index
                    anchors.centerIn: parent
                    text: cell.modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 22
                    // A font without colour glyphs draws them in this ink.
                    color: AppColors.surfaceForeground
                }
                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel.picked(cell.modelData)
                }
            }
        }
    }
}
