pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The tab bar under the title page's top bar: fixed tabs sharing the width,
// a 2 px indicator as wide as the label, no divider. Over the statistics tab
// in the dark theme the labels are white.
TabBar {
    id: bar
    objectName: "anime-details-tab-bar"
    property var labels: []
    // The view keys of the tabs, in the order of the labels.
    property var keys: []
    property bool lightStyle: false
    property real labelSize: 14
    readonly property color selectedColor: bar.lightStyle ? "#ffffff" : AppColors.surfaceForeground
    readonly property color otherColor: bar.lightStyle ? Qt.rgba(1, 1, 1, 0.68) : AppColors.surfaceForegroundVariant
    readonly property color indicatorColor: bar.lightStyle ? "#72B9FF" : AppColors.primary

    padding: 0
    spacing: 0
    background: Item {}

    Repeater {
        model: bar.labels
        delegate: TabButton {
            id: tab
            required property int index
            required property string modelData
            readonly property bool selected: bar.currentIndex === tab.index
            objectName: bar.keys[tab.index] || ""
            padding: 0
            // Its own height too: the bar sizes its row by the buttons'
            // implicit heights, and a row of none stood the tabs half their
            // height above the bar, the labels on the top bar's edge.
            implicitHeight: bar.height
            height: bar.height
            TextMetrics {
                id: labelMetrics
                text: tab.modelData
                font.pixelSize: bar.labelSize
                font.weight: 700
            }
            background: Item {
                Rectangle {
                    visible: tab.selected
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: tab.modelData.length > 0 ? labelMetrics.advanceWidth : 20
                    height: 2
                    color: bar.indicatorColor
                }
            }
            contentItem: Item {
                Text {
                    anchors.centerIn: parent
                    visible: tab.modelData.length > 0
                    text: tab.modelData
                    color: tab.selected ? bar.selectedColor : bar.otherColor
                    font.pixelSize: bar.labelSize
                    font.weight: tab.selected ? 700 : Font.Normal
                }
                // The statistics tab: the rounded bar chart in the tab's colour.
                AnimeStatsTabIcon {
                    objectName: tab.modelData.length === 0 ? "anime-stats-tab-icon" : ""
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: tab.modelData.length === 0
                    color: tab.selected ? bar.selectedColor : bar.otherColor
                }
            }
        }
    }
}
