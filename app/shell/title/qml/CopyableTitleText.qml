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
        text: view.title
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
        Repeater {
            model: 2
            delegate: Text {
                text: view.title
                textFormat: Text.PlainText
                color: view.color
                font: metrics.font
            }
        }
        SequentialAnimation on x {
            running: view.scrolling && view.TickerScope.enabled
            loops: Animation.Infinite
            NumberAnimation {
                from: 0
                to: -(metrics.advanceWidth + view.gap)
                duration: Math.max(1, (metrics.advanceWidth + view.gap) / view.speed * 1000 + 700)
                easing.type: Easing.InOutSine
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
