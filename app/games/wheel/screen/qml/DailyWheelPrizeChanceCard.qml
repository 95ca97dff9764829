import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One won prize in the all-wins list: place, picture, title, rarity, stars
// and the chance.
Rectangle {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: card
    property int index: 0
    property int total: 0
    property var prize: ({})
    property real textScale: 1
    // The stage's picture rules (DailyWheelPrizeBadge); a still picture
    // without them.
    property var prizeBadgeBuilder: null
    readonly property color tint: DailyWheelViews.orbitRarityColor(card.prize.rarity || "")
    readonly property string chanceText: DailyWheelViews.chanceText(card.prize)
    readonly property bool narrow: card.width - 24 < 360 || card.textScale > 1.3

    objectName: "daily-wheel-all-prize-" + card.index
    implicitHeight: Math.max(72, row.implicitHeight + 20)
    radius: 16
    color: Qt.tint("#E0101A33", Qt.alpha(card.tint, 0.10))
    border.width: 1
    border.color: Qt.alpha(card.tint, 0.55)
    Accessible.role: Accessible.ListItem
    Accessible.name: DailyWheelViews.chanceCardLabel(card.index, card.total, card.prize)

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 10
        Text {
            id: place
            objectName: "daily-wheel-all-prize-place"
            anchors.verticalCenter: parent.verticalCenter
            text: DailyWheelViews.chancePlace(card.index)
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 13 * card.textScale
            font.weight: Font.Black
        }
        Rectangle {
            id: tile
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 14
            color: Qt.alpha(card.tint, 0.16)
            Accessible.ignored: true
            DailyWheelPrizeBadge {
                anchors.centerIn: parent
                rules: card.prizeBadgeBuilder
                prize: card.prize
                selected: true
                size: 42
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - place.width - tile.width - (card.narrow ? 0 : block.width + row.spacing) - 2 * row.spacing
            spacing: 5
            Text {
                width: parent.width
                text: qsTr(card.prize.title || "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "#F2F6FF"
                font.pixelSize: 14 * card.textScale
                font.weight: Font.Bold
            }
            Flow {
                width: parent.width
                spacing: 6
                Rectangle {
                    width: rarity.implicitWidth + 14
                    height: rarity.implicitHeight + 4
                    radius: height / 2
                    color: Qt.alpha(card.tint, 0.2)
                    Text {
                        id: rarity
                        objectName: "daily-wheel-all-prize-rarity"
                        anchors.centerIn: parent
                        text: DailyWheelViews.rarityLabel(card.prize.rarity || "")
                        textFormat: Text.PlainText
                        color: card.tint
                        font.pixelSize: 10 * card.textScale
                        font.weight: Font.Black
                    }
                }
                Text {
                    visible: (card.prize.stars || 0) >= 1
                    text: "★" + (card.prize.stars || 0)
                    textFormat: Text.PlainText
                    color: "#FFD76A"
                    font.pixelSize: 12 * card.textScale
                    font.weight: Font.Black
                }
                DailyWheelChanceBadge {
                    visible: card.narrow
                    inline: true
                    chanceText: card.chanceText
                    tint: card.tint
                    textScale: card.textScale
                }
            }
        }
        DailyWheelChanceBadge {
            id: block
            visible: !card.narrow
            anchors.verticalCenter: parent.verticalCenter
            chanceText: card.chanceText
            tint: card.tint
            textScale: card.textScale
        }
    }
}
