import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The lighter orbit card of low-resource stages: a 108 × 126 body built once
// per prize and featured state in its own layer; frames only move and scale it.
Item {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: card
    property var entry: ({})
    property real textScale: 1
    // The stage's picture rules: 72 px and moving only for the selected
    // look outside a spin.
    property bool spinning: false
    property bool motionAllowed: false
    // The entry is a new map on every orbit frame; the body keeps its prize
    // until another one comes, so a frame only moves and scales it.
    property var prize: ({})
    property string prizeSignature: ""
    onEntryChanged: card.takePrize()
    Component.onCompleted: card.takePrize()
    function takePrize() {
        const next = card.entry.prize || ({});
        const signature = JSON.stringify(next);
        if (signature === card.prizeSignature)
            return;
        card.prizeSignature = signature;
        card.prize = next;
    }
    readonly property bool featured: card.entry.featured === true
    readonly property color accent: DailyWheelViews.orbitRarityColor(card.prize.rarity || "")

    x: 0
    y: 0
    width: 108
    height: 126
    transform: [
        Scale {
            origin.x: 54
            origin.y: 126
            xScale: card.entry.scale || 1
            yScale: card.entry.scale || 1
        },
        Translate {
            objectName: "daily-wheel-low-resource-orbit-position"
            x: card.entry.dx || 0
            y: card.entry.dy || 0
        }
    ]

    Rectangle {
        id: body
        objectName: card.featured ? "daily-wheel-featured-prize" : ""
        anchors.fill: parent
        layer.enabled: true
        radius: 16
        color: Qt.tint("#E6101830", Qt.alpha(card.accent, 0.18))
        border.width: card.featured ? 2 : 1
        border.color: card.featured ? "white" : card.accent
        Column {
            anchors.fill: parent
            anchors.margins: 7
            // 3 px above and below the picture.
            spacing: 3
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
                    font.pixelSize: 8 * card.textScale
                    font.weight: Font.Black
                    font.letterSpacing: 0.8
                }
                Text {
                    id: stars
                    font.family: DailyWheelViews.stageFontFamily
                    visible: (card.prize.stars || 0) > 0
                    text: "★" + (card.prize.stars || 0)
                    textFormat: Text.PlainText
                    color: "#FFD76A"
                    font.pixelSize: 9 * card.textScale
                    font.weight: Font.Black
                }
            }
            Item {
                objectName: "daily-wheel-low-resource-orbit-picture-area"
                width: parent.width
                height: Math.max(0, parent.height - kindRow.height - title.height - 2 * parent.spacing)
                DailyWheelPrizePicture {
                    id: pic
                    readonly property bool big: card.featured && !card.spinning
                    anchors.centerIn: parent
                    prize: card.prize
                    size: Math.min(pic.big ? 72 : 62, parent.width, parent.height)
                    animate: card.motionAllowed && pic.big
                }
            }
            Text {
                id: title
                objectName: "daily-wheel-low-resource-orbit-title"
                font.family: DailyWheelViews.stageFontFamily
                width: parent.width
                text: qsTr(card.prize.title || "")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                lineHeight: 1.05
                color: "white"
                font.pixelSize: 10 * card.textScale
                font.weight: Font.Black
            }
        }
    }
}
