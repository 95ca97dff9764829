import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The wheel level: the badge with the spins towards the next level.
Rectangle {
    id: card
    objectName: "profile-game-level"
    property var summary
    property var pal
    property bool compact: false
    property real badgeSize: 118
    readonly property real shownBadge: Math.max(0, Math.min(card.badgeSize, card.height - (card.compact ? 26 : 80),
                                                            card.width - 12))
    radius: card.compact ? 17 : 22
    border.width: 1
    border.color: card.pal.levelCardBorder
    color: "transparent"
    // From the top left to the bottom right, inside the rounded box.
    DiagonalGradientPainter {
        anchors.fill: parent
        z: -1
        radius: card.radius
        from: card.pal.levelCardGradient[0]
        to: card.pal.levelCardGradient[1]
    }
    Column {
        anchors.centerIn: parent
        width: card.width - 16
        spacing: 0
        WheelLevelBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            width: card.shownBadge
            height: card.shownBadge
            level: card.summary ? card.summary.level : 0
            progress: ProfileGamePanelViews.levelProgress(card.summary)
            caption: card.summary ? card.summary.spinProgress + "/" + card.summary.spinLevelNeed : "0/50"
            dark: card.pal.isDark
        }
        Item { width: 1; height: card.compact ? 3 : 10 }
        Text {
            width: parent.width
            text: card.compact ? qsTr("Уровень") : qsTr("Уровень карусели")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: card.pal.textPrimary
            font.pixelSize: 14
            font.weight: Font.Black
        }
        Item { width: 1; height: 4; visible: !card.compact }
        Text {
            visible: !card.compact
            width: parent.width
            text: qsTr("Бонусы, крутки и редкие призы в одном месте")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: card.pal.isDark ? Qt.rgba(1, 1, 1, 0.64) : card.pal.textSecondary
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
}
