import QtQuick
import Quorvinel.Core.Ui

// One theme or genre chip; a chip without a category does not react.
Rectangle {
    id: chip
    property var chip: ({"label": "", "categoryId": null})
    property color colour: "#75B8FF"
    property bool compact: false
    property bool single: false
    property real pixelSize: 12
    readonly property bool hasAction: chip.chip.categoryId !== null && chip.chip.categoryId !== undefined
    signal activated()

    radius: 8
    color: Qt.alpha(chip.colour, 0.12)
    border.width: 1
    border.color: Qt.alpha(chip.colour, 0.20)
    readonly property real hPad: chip.single && chip.compact ? 4 : (chip.compact ? 6 : 7)
    readonly property real vPad: chip.compact ? 3 : 5
    implicitWidth: label.implicitWidth + 2 * chip.hPad
    implicitHeight: label.implicitHeight + 2 * chip.vPad

    Text {
        id: label
        x: chip.hPad
        width: chip.width - 2 * chip.hPad
        anchors.verticalCenter: parent.verticalCenter
        text: chip.chip.label
        textFormat: Text.PlainText
        color: chip.colour
        font.pixelSize: chip.pixelSize
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    MouseArea {
        anchors.fill: parent
        enabled: chip.hasAction
        cursorShape: chip.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.activated()
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: chip.hasAction
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && chip.hasAction) {
            event.accepted = true;
            chip.activated();
        }
    }
    FocusRing { shown: chip.activeFocus }
}
