import QtQuick
import Quorvinel.Core.Ui

// One metric tile: the icon, the value, the label and the trend line; in
// the wide overview a 70 px row.
Rectangle {
    id: tile
    property string label
    property string valueText
    property string icon
    property color accent: "#63B3FF"
    property var series: []
    property bool row: false
    property color textColor: "white"
    readonly property bool narrow: tile.width < 120

    objectName: "anime-stats-metric-" + tile.icon
    implicitHeight: tile.row ? 70 : 108
    radius: 16
    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
    border.width: 1
    border.color: Qt.alpha(tile.accent, 0.22)
    clip: true

    Rectangle {
        id: iconBox
        x: 12
        y: tile.row ? (tile.height - 38) / 2 : 12
        width: tile.row ? 38 : (tile.narrow ? 26 : 30)
        height: iconBox.width
        radius: 10
        color: Qt.alpha(tile.accent, 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: tile.icon
            size: tile.row ? 20 : (tile.narrow ? 16 : 18)
            color: tile.accent
        }
    }
    Column {
        x: tile.row ? iconBox.x + iconBox.width + 12 : 12
        y: tile.row ? (tile.height - height) / 2 : iconBox.y + iconBox.height + 8
        spacing: 2
        Text {
            text: tile.valueText
            color: tile.textColor
            font.pixelSize: tile.row ? 20 : 22
            font.weight: Font.Black
        }
        Text {
            text: tile.label
            color: Qt.alpha(tile.textColor, 0.68)
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    TrendSparklinePainter {
        objectName: "anime-stats-sparkline"
        values: tile.series
        color: tile.accent
        width: tile.row ? 112 : Math.max(0.52 * tile.width, 55)
        height: tile.row ? 34 : (tile.narrow ? 29 : 34)
        x: tile.row ? tile.width - width - 14 : tile.width - width + 4
        y: tile.row ? (tile.height - height) / 2 : tile.height - height - 8
    }
}
