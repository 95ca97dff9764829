import QtQuick
import Quorvinel.Games.Tournaments

// "VS" in heavy type: a dark outline under a light fill, glowing in the two
// colours.
Item {
    id: badge
    property real fontSize: 30
    property color firstColour: "#38BDF8"
    property color secondColour: "#C084FC"
    property bool dark: false

    implicitWidth: fill.implicitWidth
    implicitHeight: fill.implicitHeight

    Text {
        x: -1.5
        y: 0.5
        text: "VS"
        textFormat: Text.PlainText
        font.pixelSize: badge.fontSize
        font.weight: Font.Black
        font.italic: true
        color: Qt.alpha(badge.firstColour, 0.75)
    }
    Text {
        x: 1.5
        y: -0.5
        text: "VS"
        textFormat: Text.PlainText
        font.pixelSize: badge.fontSize
        font.weight: Font.Black
        font.italic: true
        color: Qt.alpha(badge.secondColour, 0.75)
    }
    Text {
        id: fill
        objectName: "tournament-versus-badge-text"
        text: "VS"
        textFormat: Text.PlainText
        font.pixelSize: badge.fontSize
        font.weight: Font.Black
        font.italic: true
        color: Qt.tint("#FFFFFF", Qt.alpha(badge.firstColour, 0.18))
        style: Text.Outline
        styleColor: badge.dark ? "#000000" : "#0B1640"
    }
}
