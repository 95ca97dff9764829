import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// A one-line name that slides to its end and back while it is too wide for
// its place; still (cut with an ellipsis) when it fits, when the watch
// rooms' animations are off or when tickers do not run here.
Item {
    id: marquee
    objectName: "marqueeText"
    property string text
    property font font
    property color color: AppColors.surfaceForeground
    // Names and titles from the server are shown as they are.
    property bool translated: true
    readonly property string shownText: marquee.translated ? qsTr(marquee.text) : marquee.text
    readonly property bool sliding: marqueeState.overflow && !marqueeState.animationsDisabled
    readonly property MarqueeTextState marqueeState: marqueeState

    implicitWidth: measure.advanceWidth
    implicitHeight: marquee.sliding ? marqueeState.boxHeight(marquee.font.pixelSize) : plain.implicitHeight

    MarqueeTextState {
        id: marqueeState
        animationsDisabled: AppSettings.watchRoomsAnimationsDisabled
        shown: marquee.TickerScope.enabled
    }

    // The text's own width, unbounded, for the overflow test.
    TextMetrics {
        id: measure
        font: marquee.font
        text: marquee.shownText
    }
    function relayout() { marqueeState.layout(measure.advanceWidth, marquee.width); }
    onWidthChanged: marquee.relayout()
    onShownTextChanged: marquee.relayout()
    onFontChanged: marquee.relayout()
    Component.onCompleted: marquee.relayout()

    Text {
        id: plain
        objectName: "marqueeTextPlain"
        visible: !marquee.sliding
        width: marquee.width
        text: marquee.shownText
        font: marquee.font
        color: marquee.color
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    // Driven only by the state: the user cannot drag it.
    Flickable {
        id: strip
        objectName: "marqueeTextStrip"
        visible: marquee.sliding
        width: marquee.width
        height: marqueeState.boxHeight(marquee.font.pixelSize)
        clip: true
        interactive: false
        contentWidth: moving.width + marqueeState.gap
        contentHeight: strip.height
        Text {
            id: moving
            objectName: "marqueeTextMoving"
            height: strip.height
            verticalAlignment: Text.AlignVCenter
            text: marquee.shownText
            font: marquee.font
            color: marquee.color
            textFormat: Text.PlainText
        }
        NumberAnimation {
            id: slide
            target: strip
            property: "contentX"
            easing.type: Easing.Linear
        }
    }
    Connections {
        target: marqueeState
        function onSlideRequested(to: real, durationMs: int) {
            if (!marquee.sliding)
                return;
            slide.stop();
            slide.to = to;
            slide.duration = durationMs;
            slide.start();
        }
    }
}
