import QtQuick

// The line a statistics card shows in place of an empty list.
Item {
    id: hint
    objectName: "stats-empty-hint"
    property string text: ""
    property color textColor: "white"
    implicitHeight: label.implicitHeight + 20

    Text {
        id: label
        objectName: "stats-empty-hint-text"
        y: 10
        width: hint.width
        text: hint.text
        color: Qt.alpha(hint.textColor, 0.6)
        font.pixelSize: 13
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
