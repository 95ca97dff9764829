import QtQuick
import Qt5Compat.GraphicalEffects

// "VS" in heavy type: a dark outline under a fill that runs diagonally
// through white and the two colours, glowing in the two colours.
Item {
    id: badge
    property real fontSize: 30
    property color firstColour: "#38BDF8"
    property color secondColour: "#C084FC"
    property bool dark: false

    implicitWidth: outline.implicitWidth
    implicitHeight: outline.implicitHeight

    component Letters: Text {
        text: "VS"
        textFormat: Text.PlainText
        font.weight: Font.Black
        font.italic: true
    }

    // The glyphs alone: the source of the glows and the fill's mask.
    Letters {
        id: glyphs
        visible: false
        font.pixelSize: badge.fontSize
        color: "white"
    }
    Glow {
        objectName: "tournament-versus-badge-glow-first"
        x: glyphs.x - 1.5
        y: glyphs.y + 0.5
        width: glyphs.width
        height: glyphs.height
        source: glyphs
        radius: Math.max(1, badge.fontSize * 0.14)
        samples: 9
        spread: 0.1
        transparentBorder: true
        color: Qt.alpha(badge.firstColour, 0.8)
    }
    Glow {
        objectName: "tournament-versus-badge-glow-second"
        x: glyphs.x + 1.5
        y: glyphs.y - 0.5
        width: glyphs.width
        height: glyphs.height
        source: glyphs
        radius: Math.max(1, badge.fontSize * 0.14)
        samples: 9
        spread: 0.1
        transparentBorder: true
        color: Qt.alpha(badge.secondColour, 0.8)
    }
    Letters {
        id: outline
        objectName: "tournament-versus-badge-text"
        font.pixelSize: badge.fontSize
        color: "white"
        style: Text.Outline
        styleColor: badge.dark ? "#000000" : "#0B1640"
    }
    LinearGradient {
        objectName: "tournament-versus-badge-fill"
        x: glyphs.x
        y: glyphs.y
        width: glyphs.width
        height: glyphs.height
        source: glyphs
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: "#FFFFFF" }
            GradientStop { position: 0.55; color: badge.firstColour }
            GradientStop { position: 1; color: badge.secondColour }
        }
    }
}
