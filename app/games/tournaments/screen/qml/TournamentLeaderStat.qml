import QtQuick

// A label in muted grey on the left, the value in bold white on the right.
Item {
    id: stat
    property string label: ""
    property string value: ""

    implicitHeight: 22
    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: stat.label
        color: "#9AA3BF"
        font.pixelSize: 12
    }
    Text {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: stat.value
        color: "white"
        font.pixelSize: 13
        font.weight: Font.Bold
    }
}
