import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One prize card standing on the orbit: moved to its ring point, scaled by
// its depth about its foot, turned slightly with its angle.
Item {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: card
    // The orbit's entry: prize, selected, depth, angle, emphasis and the
    // placement (dx, dy, width, height, scale, rotation, opacity).
    property var entry: ({})
    property bool compact: false
    property real textScale: 1
    // The stage's picture rules: 72 px and moving only for the selected
    // look outside a spin.
    property bool spinning: false
    property bool motionAllowed: false
    readonly property var prize: card.entry.prize || ({})
    readonly property bool selected: card.entry.selected === true
    readonly property real emphasis: card.entry.emphasis || 0
    readonly property color accent: DailyWheelViews.orbitRarityColor(card.prize.rarity || "")
    readonly property real inset: card.compact ? 7 : 9
    // How far past the card's box its selected glow spreads: three sigmas
    // of the glow's blur and its spread beyond the frame, less the inset.
    readonly property real glowReach: Math.ceil(3 * (26 * 0.57735 + 0.5)) + 2 - card.inset

    x: card.entry.dx || 0
    y: card.entry.dy || 0
    width: card.entry.width || 0
    height: card.entry.height || 0
    opacity: card.entry.opacity === undefined ? 1 : card.entry.opacity
    transform: [
        Rotation {
            origin.x: card.width / 2
            origin.y: card.height / 2
            angle: (card.entry.rotation || 0) * 180 / Math.PI
        },
        Scale {
            origin.x: card.width / 2
            origin.y: card.height
            xScale: card.entry.scale || 1
            yScale: card.entry.scale || 1
        }
    ]

    // The front card's layer takes in its glow and shadow: a layer draws
    // nothing outside its own box, and one the card's size cut them square.
    Item {
        anchors.fill: parent
        anchors.margins: -card.glowReach
        layer.enabled: card.emphasis >= 0.98
        // Scaled and turned with the card: sampled smoothly, not by nearest pixel.
        layer.smooth: true
        Item {
            objectName: card.emphasis >= 0.98 ? "daily-wheel-featured-prize" : ""
            anchors.fill: parent
            anchors.margins: card.glowReach + card.inset
            SoftShadow {
                z: -1
                anchors.fill: parent
                color: "black"
                shadowOpacity: 0.67
                cornerRadius: frame.radius
                blurRadius: 12
                offsetY: 8
            }
            SoftShadow {
                z: -1
                anchors.fill: parent
                anchors.margins: card.selected ? -2 : 0
                color: card.accent
                shadowOpacity: card.selected ? 0.52 : 0.20
                cornerRadius: frame.radius
                blurRadius: card.selected ? 26 : 13
            }
            // The frame's fill runs diagonally from the top-left corner.
            DiagonalGradientPainter {
                objectName: "daily-wheel-orbit-card-fill"
                anchors.fill: parent
                radius: frame.radius
                from: Qt.alpha(card.accent, card.selected ? 0.52 : 0.34)
                via: Qt.rgba(18 / 255, 25 / 255, 50 / 255, 0.90)
                to: Qt.rgba(7 / 255, 10 / 255, 22 / 255, 0.85)
            }
            Rectangle {
                id: frame
                anchors.fill: parent
                radius: card.compact ? 16 : 20
                color: "transparent"
                border.width: card.selected ? 2 : 1
                border.color: card.selected ? Qt.rgba(1, 1, 1, 0.95) : Qt.alpha(card.accent, 0.65)
            }
            Column {
                anchors.fill: parent
                anchors.margins: card.compact ? 6 : 8
                spacing: 0
                Row {
                    id: kindRow
                    width: parent.width
                    Text {
                        font.family: DailyWheelViews.stageFontFamily
                        width: parent.width - (stars.visible ? stars.implicitWidth : 0)
                        text: DailyWheelViews.kindShortLabel(card.prize)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: DailyWheelViews.mix(card.accent, "white", 0.6)
                        font.pixelSize: (card.compact ? 8 : 10) * card.textScale
                        font.weight: Font.Black
                        font.letterSpacing: 0.8
                    }
                    Text {
                        id: stars
                        font.family: DailyWheelViews.stageFontFamily
                        visible: (card.prize.stars || 0) >= 1
                        text: "★" + (card.prize.stars || 0)
                        textFormat: Text.PlainText
                        color: "#FFD76A"
                        font.pixelSize: (card.compact ? 9 : 11) * card.textScale
                        font.weight: Font.Black
                    }
                }
                Item {
                    width: parent.width
                    height: Math.max(0, parent.height - kindRow.height - title.height - (chance.visible ? chance.implicitHeight : 0) - 6)
                    DailyWheelPrizePicture {
                        id: pic
                        readonly property bool big: card.selected && !card.spinning
                        anchors.centerIn: parent
                        prize: card.prize
                        size: Math.min(pic.big ? 72 : 62, parent.width, parent.height)
                        animate: card.motionAllowed && pic.big
                    }
                }
                Text {
                    id: title
                    font.family: DailyWheelViews.stageFontFamily
                    width: parent.width
                    topPadding: 3
                    text: qsTr(card.prize.title || "")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: card.compact ? 1 : 2
                    elide: Text.ElideRight
                    lineHeight: 1.05
                    color: "white"
                    font.pixelSize: (card.compact ? 10 : 12) * card.textScale
                    font.weight: Font.Black
                    // A soft black shadow (blur 5) under the title.
                    TextShadow {
                        id: titleShadow
                        objectName: "daily-wheel-orbit-title-shadow"
                        z: -1
                        x: -titleShadow.margin
                        y: title.topPadding - titleShadow.margin
                        width: title.width + 2 * titleShadow.margin
                        height: title.height - title.topPadding + 2 * titleShadow.margin
                        text: title.text
                        font: title.font
                        horizontalAlignment: title.horizontalAlignment
                        maximumLineCount: title.maximumLineCount
                        color: "black"
                        blur: 5
                    }
                }
                Text {
                    id: chance
                    font.family: DailyWheelViews.stageFontFamily
                    objectName: "daily-wheel-orbit-chance"
                    readonly property string line: card.compact ? "" : DailyWheelViews.orbitChanceLine(card.prize)
                    visible: chance.line.length > 0
                    width: parent.width
                    topPadding: 3
                    text: chance.line
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: Qt.rgba(1, 1, 1, 0.58)
                    font.pixelSize: 8 * card.textScale
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.5
                }
            }
        }
    }
}
