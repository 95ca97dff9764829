import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One info item tinted and outlined in its accent.
Rectangle {
    id: tile
    // {icon, label, value, accent}
    property var item: ({})
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property color accent: tile.item.accent !== undefined ? tile.item.accent : AppColors.primary

    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: Qt.alpha(tile.accent, 0.1)
    border.color: Qt.alpha(tile.accent, 0.45)

    RowLayout {
        id: row
        x: 12
        y: 10
        width: tile.width - 24
        spacing: 10
        AppIcon {
            Layout.alignment: Qt.AlignTop
            name: tile.item.icon !== undefined ? tile.item.icon : ""
            size: 20
            color: tile.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: (tile.item.label !== undefined ? tile.item.label : "").toUpperCase()
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 10
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: tile.palette.mutedText
            }
            Text {
                Layout.fillWidth: true
                text: tile.item.value !== undefined ? tile.item.value : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Bold
                color: tile.palette.text
            }
        }
    }
}
