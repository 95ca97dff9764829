import QtQuick

// A small capsule with a bold label and a faint border of its colour.
Rectangle {
    id: pill
    property string label: ""
    property color tone: "#8FC7FF"

    implicitWidth: text.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2
    color: Qt.alpha(pill.tone, 0.14)
    border.width: 1
    border.color: Qt.alpha(pill.tone, 0.35)
    Text {
        id: text
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: pill.label
        color: pill.tone
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}
