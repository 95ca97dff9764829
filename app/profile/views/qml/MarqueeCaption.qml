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
    readonly property bool scrolling: cycle.running

    implicitHeight: measure.implicitHeight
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
    Text {
        id: strip
        objectName: "marqueeStrip"
        visible: caption.overflowing
        text: qsTr(caption.text)
        color: caption.color
        font.pixelSize: caption.fontSize
        x: 0
    }
    // One cycle: pause, slide to the end, pause, slide back; one every 9.2 s.
    SequentialAnimation {
        id: cycle
        PauseAnimation { duration: caption.pause }
        NumberAnimation { target: strip; property: "x"; to: -caption.scrollExtent; duration: caption.scrollDuration }
        PauseAnimation { duration: caption.pause }
        NumberAnimation { target: strip; property: "x"; to: 0; duration: caption.scrollDuration }
    }
    Timer {
        id: firstTick
        interval: 10
        onTriggered: {
            if (caption.visible) cycle.restart();
            period.start();
        }
    }
    Timer {
        id: period
        interval: 9200
        repeat: true
        onTriggered: if (caption.visible && caption.TickerScope.enabled && caption.overflowing) cycle.restart()
    }
    // A caption no longer shown ends its cycle; the next tick after it shows
    // again starts one.
    onVisibleChanged: if (!caption.visible) {
        cycle.stop();
        strip.x = 0;
    }
    onOverflowingChanged: caption.restartScrolling()
    Component.onCompleted: caption.restartScrolling()
    function restartScrolling() {
        period.stop();
        firstTick.stop();
        cycle.stop();
        strip.x = 0;
        if (caption.overflowing)
            firstTick.start();
    }
}
