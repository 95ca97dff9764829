import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// A one-line caption that, when too long, slides to its end and back again
// and again instead of being cut.
Item {
    id: caption
    property string text
    property color color: AppColors.surfaceForegroundVariant
    property real fontSize: 12
    property int pause: 800
    property int scrollDuration: 3800
    readonly property bool overflowing: ProfileViewRules.marqueeOverflows(measure.implicitWidth, caption.width)
    readonly property real scrollExtent: Math.max(0, measure.implicitWidth + 22 - caption.width)
    // A cycle is under way (only while the caption is shown).
    readonly property bool scrolling: forth.running || back.running

    // The scrolling row is 14 high whatever the font; a still line keeps its own height.
    implicitHeight: overflowing ? 14 : measure.implicitHeight
    clip: true

    Text {
        id: measure
        visible: false
        text: qsTr(caption.text)
        font.pixelSize: caption.fontSize
    }
    Text {
        objectName: "marqueePlain"
        visible: !caption.overflowing
        width: caption.width
        text: qsTr(caption.text)
        color: caption.color
        font.pixelSize: caption.fontSize
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item {
        objectName: "marqueeRow"
        visible: caption.overflowing
        width: caption.width
        height: 14
        clip: true
        Text {
            id: strip
            objectName: "marqueeStrip"
            // Centred, so a text taller than the row loses as much above as below.
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(caption.text)
            color: caption.color
            font.pixelSize: caption.fontSize
            x: 0
        }
    }
    // One cycle: pause, slide to the end; then, only while still shown, pause
    // and slide back. A new cycle every 9.2 s.
    SequentialAnimation {
        id: forth
        objectName: "marqueeForth"
        PauseAnimation { duration: caption.pause }
        NumberAnimation { target: strip; property: "x"; to: -caption.scrollExtent; duration: caption.scrollDuration }
        onFinished: if (caption.visible && caption.TickerScope.enabled && caption.overflowing) back.start()
    }
    SequentialAnimation {
        id: back
        objectName: "marqueeBack"
        PauseAnimation { duration: caption.pause }
        NumberAnimation { target: strip; property: "x"; to: 0; duration: caption.scrollDuration }
    }
    Timer {
        id: firstTick
        interval: 10
        onTriggered: { caption.runCycle(); period.start(); }
    }
    Timer {
        id: period
        objectName: "marqueePeriod"
        interval: 9200
        repeat: true
        onTriggered: caption.runCycle()
    }
    // A caption no longer shown ends its cycle; the next tick after it shows
    // again starts one.
    onVisibleChanged: if (!caption.visible) {
        forth.stop();
        back.stop();
        strip.x = 0;
    }
    onOverflowingChanged: caption.restartScrolling()
    Component.onCompleted: caption.restartScrolling()
    function runCycle() {
        // Hidden, minimised or switched off: the cycle is skipped, the timer keeps its beat.
        if (!caption.visible || !caption.TickerScope.enabled || !caption.overflowing || caption.scrollExtent <= 0)
            return;
        back.stop();
        forth.restart();
    }
    function restartScrolling() {
        period.stop();
        firstTick.stop();
        forth.stop();
        back.stop();
        strip.x = 0;
        if (caption.overflowing)
            firstTick.start();
    }
}
