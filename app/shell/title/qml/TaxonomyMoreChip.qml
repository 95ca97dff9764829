import QtQuick
import Quorvinel.Core.Ui

// "+N": the chips that did not fit; opens the sheet of the row.
Rectangle {
    id: more
    property int hiddenCount: 1
    property color colour: "#75B8FF"
    property bool compact: false
    property string kind: "genres"
    property real pixelSize: 12
    signal activated()

    objectName: "mobile-anime-taxonomy-more-" + more.kind
    radius: 8
    color: Qt.alpha(more.colour, 0.08)
    border.width: 1
    border.color: Qt.alpha(more.colour, 0.18)
    implicitHeight: label.implicitHeight + 2 * (more.compact ? 3 : 5)
    Accessible.role: Accessible.Button
    Accessible.name: label.text

    Text {
        id: label
        anchors.centerIn: parent
        text: "+" + more.hiddenCount
        textFormat: Text.PlainText
        color: more.colour
        font.pixelSize: more.pixelSize
        font.weight: Font.Black
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: more.activated()
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            more.activated();
        }
    }
    FocusRing { shown: more.activeFocus }
}
