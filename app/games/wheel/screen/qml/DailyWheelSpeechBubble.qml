import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Wheel

// The reaction's speech bubble: a dark panel edged in the accent, clipped to
// its corners, with a tail on the heroine's side, over a blur of what lies
// behind it. Phones and tablets draw it without shadows and blur.
Item {
    id: bubble
    property int tailSide: SpeechTailPainter.None
    property color accent: "#8EDFFF"
    property real cornerRadius: 22
    default property alias content: holder.content
    // What lies behind the bubble; blurred under the frame.
    property Item blurSource: null
    readonly property bool lightRendering: bubble.FormFactor.isPhone || bubble.FormFactor.isTablet
    readonly property real leftInset: bubble.tailSide === SpeechTailPainter.Left ? 13 : 0
    readonly property real rightInset: bubble.tailSide === SpeechTailPainter.Right ? 13 : 0

    SoftShadow {
        visible: !bubble.lightRendering
        x: bubble.leftInset
        width: bubble.width - bubble.leftInset - bubble.rightInset
        height: bubble.height
        color: "black"
        shadowOpacity: 0.45
        cornerRadius: bubble.cornerRadius
        blurRadius: 18
        offsetY: 6
    }
    BlurredBehind {
        objectName: bubble.objectName.length > 0 ? "daily-wheel-reaction-backdrop-blur" : ""
        visible: !bubble.lightRendering && bubble.blurSource !== null
        x: bubble.leftInset
        width: frame.width
        height: frame.height
        tracked: bubble
        source: visible ? bubble.blurSource : null
        radius: bubble.cornerRadius
        // Sigma 18.
        blurRadius: 54
    }
    Rectangle {
        id: frame
        x: bubble.leftInset
        width: bubble.width - bubble.leftInset - bubble.rightInset
        height: bubble.height
        radius: bubble.cornerRadius
        color: Qt.rgba(24 / 255, 41 / 255, 72 / 255, 0.94)
        border.width: 1
        border.color: Qt.alpha(bubble.accent, 0.72)
    }
    RoundedClip {
        id: holder
        anchors.fill: frame
        radius: bubble.cornerRadius
    }
    SpeechTailPainter {
        objectName: bubble.objectName.length > 0 ? "daily-wheel-reaction-tail" : ""
        visible: bubble.tailSide !== SpeechTailPainter.None
        x: bubble.tailSide === SpeechTailPainter.Left ? 0 : bubble.width - 14
        y: 47
        width: 14
        height: 23
        side: bubble.tailSide
        fillColor: Qt.rgba(24 / 255, 41 / 255, 72 / 255, 0.94)
        borderColor: Qt.alpha(bubble.accent, 0.72)
    }
}
