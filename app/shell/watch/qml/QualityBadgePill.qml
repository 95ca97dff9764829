import QtQuick
import Quorvinel.Core.Ui

// The stream quality as a small pill: the badge text in white on its bright
// colour, with a soft glow of that colour under it.
Rectangle {
    id: pill
    property string text
    width: pillText.implicitWidth + 12
    height: pillText.implicitHeight + 4
    radius: height / 2

    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: pill.radius
        color: pill.color
        shadowOpacity: 0.45
        blurRadius: 12
        offsetY: 5
    }
    Text {
        id: pillText
        anchors.centerIn: parent
        text: pill.text
        color: "white"
        font.pixelSize: 10  // 9.5, whole pixels
        font.weight: 800
        font.letterSpacing: 0.3
    }
}
