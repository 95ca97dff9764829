import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One metric of the tournament header: compact (a centred column, texts
// shrunk to fit one line) or full (icon beside label and value, at least
// 66 high).
Rectangle {
    id: tile
    // {icon, label, value}
    property var metric: ({})
    property bool compact: true
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property real iconBox: Math.max(20, Math.min(26, tile.width * 0.22))

    implicitHeight: tile.compact ? compactColumn.implicitHeight + 16 : Math.max(66, fullRow.implicitHeight + 20)
    radius: 16
    color: tile.palette.chipBackground
    border.color: tile.palette.chipBorder

    component IconBox: Rectangle {
        id: box
        property string icon
        property real boxSize: 22
        width: box.boxSize
        height: box.boxSize
        radius: box.boxSize / 3
        color: Qt.alpha(AppColors.primary, 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: box.icon
            size: box.boxSize * 0.7
            color: AppColors.primaryText
        }
    }

    Column {
        id: compactColumn
        visible: tile.compact
        anchors.centerIn: parent
        width: tile.width - 12
        spacing: 3
        IconBox {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: tile.metric.icon !== undefined ? tile.metric.icon : ""
            boxSize: tile.iconBox
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.metric.label !== undefined ? tile.metric.label : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.pixelSize: 11
            color: tile.palette.mutedText
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.metric.value !== undefined ? tile.metric.value : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            font.pixelSize: 15
            font.weight: Font.Bold
            color: tile.palette.text
        }
    }

    RowLayout {
        id: fullRow
        visible: !tile.compact
        x: 12
        width: tile.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        IconBox {
            icon: tile.metric.icon !== undefined ? tile.metric.icon : ""
            boxSize: 26
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tile.metric.label !== undefined ? tile.metric.label : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: tile.palette.mutedText
            }
            Text {
                Layout.fillWidth: true
                text: tile.metric.value !== undefined ? tile.metric.value : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Bold
                color: tile.palette.text
            }
        }
    }
}
