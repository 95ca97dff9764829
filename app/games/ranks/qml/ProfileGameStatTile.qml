import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One stat tile: "grid" under the scene, "column" and "columnCompact" in
// the desktop statistics column.
Rectangle {
    id: tile
    objectName: "profile-game-stat-" + tile.tile.id
    property var tile
    property var pal
    property string form: "grid"
    readonly property bool grid: tile.form === "grid"
    readonly property bool small: tile.form === "columnCompact"
    readonly property color c: tile.tile.color
    radius: tile.grid ? 18 : 14
    border.width: 1
    border.color: tile.grid ? tile.pal.tileBorder : Qt.alpha(tile.c, 0.28)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tile.grid ? tile.pal.tileFill : Qt.alpha(tile.c, tile.pal.isDark ? 0.15 : 0.09) }
        GradientStop { position: 1; color: tile.grid ? tile.pal.tileFill : (tile.pal.isDark ? Qt.rgba(1, 1, 1, 0.045) : tile.pal.tileFill) }
    }
    Accessible.name: tile.tile.label + ": " + tile.tile.value
    ProfileGameCardShadows {
        visible: tile.grid
        anchors.fill: parent
        pal: tile.pal
        cornerRadius: tile.radius
    }
    SoftShadow {
        visible: !tile.grid
        anchors.fill: parent
        z: -1
        color: tile.c
        shadowOpacity: 0.07
        cornerRadius: tile.radius
        offsetY: 5
        blurRadius: 12
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: tile.grid ? 12 : 8
        width: tile.width - 2 * x
        spacing: tile.grid ? 10 : (tile.small ? 6 : 8)
        Rectangle {
            id: iconBox
            anchors.verticalCenter: parent.verticalCenter
            width: tile.grid ? 38 : (tile.small ? 26 : 29)
            height: width
            radius: tile.grid ? width / 2 : 9
            color: Qt.alpha(tile.c, tile.grid ? 0.16 : 0.15)
            border.width: 1
            border.color: Qt.alpha(tile.c, tile.grid ? 0.48 : 0.42)
            AppIcon {
                anchors.centerIn: parent
                name: tile.tile.icon
                size: tile.grid ? 20 : (tile.small ? 14 : 16)
                color: tile.c
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - iconBox.width - parent.spacing
            spacing: 3
            Text {
                objectName: "profile-game-stat-value"
                width: parent.width
                text: tile.tile.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: tile.grid ? 1 : 2
                color: tile.pal.textPrimary
                font.pixelSize: tile.grid ? 17 : (tile.small ? 13 : 14)
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                text: tile.tile.label
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: tile.grid || !tile.pal.isDark ? tile.pal.textSecondary : Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: tile.grid ? 11 : (tile.small ? 8 : 10)
                font.weight: Font.ExtraBold
            }
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: !tile.grid && hover.hovered
    ToolTip.text: tile.tile.label + ": " + tile.tile.value
}
