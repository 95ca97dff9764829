import QtQuick
import Quorvinel.Core.Ui

// One totals tile: the icon, the label over the value.
Rectangle {
    id: tile
    property real tileWidth: 120
    property string label
    property string value
    property string icon

    width: isFinite(tile.tileWidth) ? Math.max(0, tile.tileWidth) : 0
    implicitHeight: 58
    radius: 14
    color: AppColors.card
    clip: true
    AppIcon {
        id: glyph
        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
        name: tile.icon
        size: 20
        color: AppColors.primaryText
    }
    Column {
        anchors { left: glyph.right; leftMargin: 8; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        Text {
            width: parent.width
            text: qsTr(tile.label)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            objectName: "daily-wheel-stat-value"
            width: parent.width
            text: tile.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 17
            font.weight: Font.Black
            color: AppColors.surfaceForeground
        }
    }
}
