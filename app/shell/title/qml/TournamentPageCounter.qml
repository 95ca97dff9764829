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
    // The light panel takes a fainter tint than the dark one.
    readonly property bool dark: counter.tones.dark !== false
    color: Qt.alpha(counter.tones.accentStart || "#4A90FF", counter.dark ? 0.12 : 0.08)
    border.width: 1
    border.color: Qt.alpha(counter.tones.accentStart || "#4A90FF", counter.dark ? 0.26 : 0.20)
    Text {
        id: label
        objectName: "tournamentPositionPillText"
        anchors.centerIn: parent
        text: counter.index + "/" + counter.count
        textFormat: Text.PlainText
        color: counter.tones.secondaryText || "#A9B3CC"
        font.pixelSize: 13
        font.weight: Font.Black
    }
}
