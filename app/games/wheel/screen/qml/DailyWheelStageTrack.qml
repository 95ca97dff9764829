pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The prize cards on the stage as one moving row through the orbit's front:
// the spin scroll moves it, the landed card stands out. A plain row until
// the prize orbit takes its place.
Item {
    id: track
    property var cards: []
    property real textScale: 1
    property real trackOffset: 0
    property int landedIndex: -1
    property bool landed: false
    property bool compact: false
    readonly property real cardScale: track.compact ? 0.62 : 0.8

    objectName: "daily-wheel-track"
    clip: true

    Repeater {
        model: track.cards
        delegate: Rectangle {
            id: card
            required property var modelData
            required property int index
            readonly property bool won: track.landed && card.index === track.landedIndex && track.cards.length > 1
            objectName: "daily-wheel-card-" + card.index
            x: track.width / 2 - width / 2 + (card.index * 128 - track.trackOffset) * track.cardScale
            z: card.won ? 1 : 0
            y: (track.height - height) / 2
            width: (card.won ? 136 : 120) * track.cardScale
            height: (card.won ? 176 : 150) * track.cardScale
            radius: 14 * track.cardScale
            visible: x > -width - 10 && x < track.width + 10
            color: "#E6121C36"
            border.width: card.won ? 3 : 1
            border.color: card.won ? "#FFD66D" : DailyWheelViews.rarityColor(card.modelData.rarity)
            Column {
                anchors.centerIn: parent
                width: parent.width - 10
                spacing: 4
                DailyWheelPrizeBadge {
                    anchors.horizontalCenter: parent.horizontalCenter
                    prize: card.modelData
                    size: 40 * track.cardScale
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "#F2F6FF"
                    font.pixelSize: 12 * track.textScale
                    font.weight: Font.Bold
                }
            }
        }
    }
    Rectangle {
        objectName: "daily-wheel-pointer"
        anchors.horizontalCenter: parent.horizontalCenter
        z: 2
        width: 4
        height: 12
        radius: 2
        color: "#FFD66D"
    }
}
