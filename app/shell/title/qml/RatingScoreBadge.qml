import QtQuick

// A scale's average in a 40 × 40 square.
Rectangle {
    id: badge
    property string text
    width: 40
    height: 40
    radius: 10
    color: "#5AA7F2"
    Text {
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: "#ffffff"
        font.pixelSize: 18
        font.weight: 700
    }
}
