import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// A recent prize in the strip under the scene: 168 wide, in its rarity's
// colour.
Rectangle {
    id: card
    objectName: "profile-game-prize-" + (card.prize ? card.prize.id : 0)
    property var prize
    property var pal
    readonly property color rarity: ProfileGamePanelViews.rarityColor(card.prize ? card.prize.rarity : "", card.pal.isDark)
    readonly property string chance: ProfileGamePanelViews.chanceText(card.prize)
    width: 168
    height: 130
    radius: 18
    color: "transparent"
    border.width: 1
    border.color: Qt.alpha(card.rarity, 0.34)
    // Corner to corner, kept inside the rounded card.
    DiagonalGradientPainter {
        anchors.fill: parent
        z: -1
        radius: card.radius
        from: Qt.alpha(card.rarity, card.pal.isDark ? 0.23 : 0.10)
        to: card.pal.isDark ? Qt.rgba(1, 1, 1, 0.045) : card.pal.tileFill
    }
    Item {
        anchors.fill: parent
        anchors.margins: 12
        PrizeArtView {
            id: artView
            size: 48
            prize: card.prize
            tint: card.rarity
            dark: card.pal.isDark
        }
        Column {
            anchors.right: parent.right
            anchors.left: artView.right
            anchors.leftMargin: 8
            spacing: 3
            PrizeRarityPill {
                anchors.right: parent.right
                rarity: card.prize ? card.prize.rarity : ""
                dark: card.pal.isDark
            }
            PrizeStarsRow {
                anchors.right: parent.right
                width: parent.width
                prize: card.prize
                tint: card.rarity
                dark: card.pal.isDark
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 3
            Text {
                width: parent.width
                text: card.prize ? qsTr(card.prize.title) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.pal.textPrimary
                font.pixelSize: 13
                font.weight: Font.Black
            }
            Item {
                objectName: "profile-game-prize-chance-" + (card.prize ? card.prize.id : 0)
                visible: card.chance !== ""
                width: parent.width
                height: 14
                Text {
                    width: parent.width
                    text: card.chance
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.pal.textSecondary
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
    }
}
