import QtQuick
import Quorvinel.Games.Ranks

// A recent prize in the desktop pages: art, title and chance, rarity and
// stars.
Rectangle {
    id: tile
    objectName: "profile-game-prize-" + (tile.prize ? tile.prize.id : 0)
    property var prize
    property var pal
    readonly property color c: ProfileGamePanelViews.rarityColor(tile.prize ? tile.prize.rarity : "", tile.pal.isDark)
    readonly property string chance: ProfileGamePanelViews.chanceText(tile.prize)
    radius: 14
    border.width: 1
    border.color: Qt.alpha(tile.c, 0.3)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(tile.c, tile.pal.isDark ? 0.17 : 0.09) }
        GradientStop { position: 1; color: tile.pal.isDark ? Qt.rgba(1, 1, 1, 0.035) : tile.pal.prizeTileBase }
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 7
        width: tile.width - 14
        spacing: 7
        PrizeArtView {
            id: artView
            anchors.verticalCenter: parent.verticalCenter
            size: 38
            iconSize: 19
            prize: tile.prize
            tint: tile.c
            dark: tile.pal.isDark
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - artView.width - side.width - 14
            spacing: 3
            Text {
                width: parent.width
                text: tile.prize ? qsTr(tile.prize.title) : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: tile.pal.textPrimary
                font.pixelSize: 12
                font.weight: Font.Black
            }
            Item {
                objectName: "profile-game-prize-chance-" + (tile.prize ? tile.prize.id : 0)
                visible: tile.chance !== ""
                width: parent.width
                height: 12
                Text {
                    width: parent.width
                    text: tile.chance
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: tile.pal.textSecondary
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
        Column {
            id: side
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(76, pill.width)
            spacing: 2
            PrizeRarityPill {
                id: pill
                anchors.right: parent.right
                scale: Math.min(1, 76 / Math.max(1, pill.width))
                transformOrigin: Item.Right
                rarity: tile.prize ? tile.prize.rarity : ""
                dark: tile.pal.isDark
            }
            PrizeStarsRow {
                anchors.right: parent.right
                width: 76
                starSize: 10
                rowHeight: 8.5
                prize: tile.prize
                tint: tile.c
                dark: tile.pal.isDark
            }
        }
    }
}
