import QtQuick

// "2/3": the shown card among the panel's cards.
Rectangle {
    id: counter
    property int index: 1
    property int count: 1
    property var tones: ({})

    width: label.implicitWidth + 18
    height: label.implicitHeight + 8
    radius: height / 2
    color: Qt.alpha(counter.tones.accentStart || "#4A90FF", 0.16)
    Text {
        id: label
        anchors.centerIn: parent
        text: counter.index + "/" + counter.count
        textFormat: Text.PlainText
        color: counter.tones.text || "#ffffff"
        font.pixelSize: 13
        font.weight: Font.Black
    }
}
