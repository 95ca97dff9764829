pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The title's people by list status: the ring in the middle with the total,
// three legend blocks on each side.
Item {
    id: chart
    objectName: "anime-stats-list-chart"
    property var entries: []
    property real total: 0
    property color textColor: "white"
    property AnimeStatsScreenState formatter: null

    readonly property var layout: AnimeStatsRules.chartLayout(chart.width)
    readonly property var leftSide: AnimeStatsRules.chartSide(chart.entries, true)
    readonly property var rightSide: AnimeStatsRules.chartSide(chart.entries, false)

    implicitHeight: chart.layout.height

    // Bottom to top: the ring, the connectors, the total, the legends.
    ListStatusRingPainter {
        objectName: chart.visible ? "anime-stats-list-ring" : ""
        x: chart.layout.centerX - chart.layout.diameter / 2
        y: chart.layout.centerY - chart.layout.diameter / 2
        width: chart.layout.diameter
        height: chart.layout.diameter
        leftCounts: chart.leftSide.map(e => e.count)
        rightCounts: chart.rightSide.map(e => e.count)
        leftColors: chart.leftSide.map(e => e.color)
        rightColors: chart.rightSide.map(e => e.color)
        light: !AppColors.dark
    }
    ListStatusCalloutPainter {
        objectName: "anime-stats-list-connectors"
        anchors.fill: parent
        center: Qt.point(chart.layout.centerX, chart.layout.centerY)
        radius: Math.max(chart.layout.diameter / 2 + 1, 1)
        leftLabelYs: chart.layout.rowYs
        rightLabelYs: chart.layout.rowYs
        leftLimit: chart.layout.leftWidth
        rightLimit: chart.width - chart.layout.rightWidth
        leftCounts: chart.leftSide.map(e => e.count)
        rightCounts: chart.rightSide.map(e => e.count)
        leftColors: chart.leftSide.map(e => e.color)
        rightColors: chart.rightSide.map(e => e.color)
    }
    // The total in the ring's square, over the connectors.
    Item {
        objectName: "anime-stats-list-centre"
        x: chart.layout.centerX - chart.layout.diameter / 2
        y: chart.layout.centerY - chart.layout.diameter / 2
        width: chart.layout.diameter
        height: chart.layout.diameter
        Column {
            anchors.centerIn: parent
            spacing: 3
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: chart.formatter ? chart.formatter.compactCount(chart.total) : String(chart.total)
                color: chart.textColor
                font.pixelSize: 26
                font.weight: Font.Black
                font.letterSpacing: -0.9
                lineHeight: 0.95
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("человек")
                color: Qt.alpha(chart.textColor, 0.58)
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
    Repeater {
        model: chart.leftSide.concat(chart.rightSide)
        delegate: Column {
            id: legend
            required property var modelData
            required property int index
            readonly property bool onRight: legend.index >= 3
            objectName: "anime-stats-list-legend-" + legend.modelData.listType
            x: legend.onRight ? chart.width - chart.layout.rightWidth : 0
            y: chart.layout.rowYs[legend.index % 3] - 22
            width: legend.onRight ? chart.layout.rightWidth : chart.layout.leftWidth
            height: 44
            spacing: 10
            Row {
                layoutDirection: legend.onRight ? Qt.RightToLeft : Qt.LeftToRight
                width: legend.width
                height: 18
                spacing: 6
                Rectangle {
                    objectName: "anime-stats-list-legend-dot"
                    width: 7
                    height: 7
                    radius: 3.5
                    color: legend.modelData.color
                    anchors.verticalCenter: parent.verticalCenter
                    // The dot glows in its own colour.
                    SoftShadow {
                        objectName: "anime-stats-list-legend-glow"
                        z: -1
                        anchors.fill: parent
                        color: legend.modelData.color
                        shadowOpacity: 0.55
                        blurRadius: 7
                        cornerRadius: 3.5
                    }
                }
                Text {
                    width: Math.min(implicitWidth, legend.width - 13)
                    text: qsTr(legend.modelData.label)
                    color: chart.textColor
                    font.pixelSize: 13
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                width: legend.width
                horizontalAlignment: legend.onRight ? Text.AlignRight : Text.AlignLeft
                text: (chart.formatter ? chart.formatter.compactCount(legend.modelData.count) : "")
                      + " (" + (chart.formatter ? chart.formatter.percent(legend.modelData.count, chart.total) : "")
                      + ")"
                color: Qt.alpha(chart.textColor, 0.68)
                font.pixelSize: 12
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }
}
