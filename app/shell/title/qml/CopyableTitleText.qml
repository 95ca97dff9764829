pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app bar's title: one line, cut with an ellipsis, or scrolling when it
// is more than 2 px too wide; a tap on it copies it.
Item {
    id: view
    objectName: "copyableTitleText"
    property string title
    property color color: AppColors.surfaceForeground
    property real pixelSize: 18
    signal copyRequested()

    readonly property real gap: 40
    readonly property real speed: 18
    readonly property int rampMs: 700
    readonly property real rampDistance: view.speed * view.rampMs / 1000 * 2 / 3
    readonly property real roundDistance: metrics.advanceWidth + view.gap
    readonly property bool scrolling: metrics.advanceWidth > view.width + 2

    implicitHeight: view.scrolling ? 24 : plain.implicitHeight
    clip: true

    TextMetrics {
        id: metrics
        text: view.title
        font.pixelSize: view.pixelSize
        font.weight: Font.DemiBold
    }

    Text {
        id: plain
        objectName: "copyableTitlePlain"
        visible: !view.scrolling
        width: view.width
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(view.title)
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        color: view.color
        font: metrics.font
    }

    Row {
        id: marquee
        objectName: "copyableTitleMarquee"
        visible: view.scrolling
        spacing: view.gap
        anchors.verticalCenter: parent.verticalCenter
        // Made only while the title scrolls: most titles fit, and each
        // copy is laid out as it is made.
        Repeater {
            model: view.scrolling ? 2 : 0
            delegate: Text {
                objectName: "copyableTitleMarqueeText"
                text: view.title
                textFormat: Text.PlainText
                color: view.color
                font: metrics.font
            }
        }
        // A round: speeding up for 0.7 s, 18 px/s, slowing down for 0.7 s,
        // the speed following a decelerating curve at both ends (each ramp
        // covers two thirds of what full speed would), then a 1.2 s pause.
        SequentialAnimation on x {
            running: view.scrolling && view.TickerScope.enabled
            loops: Animation.Infinite
            NumberAnimation {
                objectName: "copyableTitleSpeedUp"
                from: 0
                to: -view.rampDistance
                duration: view.rampMs
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [1 / 3, 0, 2 / 3, 0.5, 1, 1]
            }
            NumberAnimation {
                objectName: "copyableTitleCruise"
                from: -view.rampDistance
                to: -(view.roundDistance - view.rampDistance)
                duration: Math.max(1, (view.roundDistance - 2 * view.rampDistance) / view.speed * 1000)
            }
            NumberAnimation {
                objectName: "copyableTitleSlowDown"
                from: -(view.roundDistance - view.rampDistance)
                to: -view.roundDistance
                duration: view.rampMs
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [1 / 3, 0.5, 2 / 3, 1, 1, 1]
            }
            PauseAnimation { duration: 1200 }
        }
    }

    // The title's own area: a short title leaves the rest of the bar free,
    // and the tooltip stands over the text, leaving with the pointer.
    MouseArea {
        id: area
        objectName: "copyableTitleArea"
        width: view.scrolling ? view.width : Math.min(view.width, Math.ceil(metrics.advanceWidth))
        height: view.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: view.copyRequested()
        ToolTip.text: qsTr("Скопировать название")
        ToolTip.visible: area.containsMouse
    }
}
