import QtQuick
import Quorvinel.Core.Ui

// A label whose dots step ".", "..", "..." every 420 ms; an invisible copy
// with three dots keeps its width still.
Item {
    id: label
    objectName: "TypingDotsText"
    property string text
    property font font
    property color color
    property int phase: 0

    implicitWidth: widest.implicitWidth
    implicitHeight: widest.implicitHeight
    clip: true

    Timer {
        interval: 420
        repeat: true
        running: label.TickerScope.enabled
        onTriggered: label.phase = (label.phase + 1) % 3
    }

    Text {
        id: widest
        visible: false
        text: qsTr(label.text) + "..."
        font: label.font
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        objectName: "typingDotsShown"
        anchors.verticalCenter: parent.verticalCenter
        width: label.width
        text: qsTr(label.text) + ".".repeat(label.phase + 1)
        font: label.font
        color: label.color
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
