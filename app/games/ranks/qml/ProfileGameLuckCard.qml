import QtQuick
import Quorvinel.Core.Ui

// The luck bonus: the chance title and the "+N% удачи" chip.
Rectangle {
    id: card
    objectName: "profile-game-luck"
    property var summary
    property var pal
    property bool compact: false
    radius: card.compact ? 17 : 22
    border.width: 1
    border.color: card.pal.luckCardBorder
    color: "transparent"
    // From the top left to the bottom right, inside the rounded box.
    DiagonalGradientPainter {
        anchors.fill: parent
        z: -1
        radius: card.radius
        from: card.pal.luckCardGradient[0]
        to: card.pal.luckCardGradient[1]
    }
    Column {
        anchors.centerIn: parent
        width: card.width - 16
        Text {
            width: parent.width
            text: qsTr("ШАНС ВЫПАДЕНИЯ")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 4
            lineHeight: 1.05
            color: card.pal.isDark ? Qt.rgba(1, 1, 1, 0.86) : card.pal.textPrimary
            font.pixelSize: card.compact ? 10 : 14
            font.weight: Font.Black
        }
        Item { width: 1; height: card.compact ? 6 : 12 }
        Rectangle {
            id: chip
            objectName: "profile-game-luck-chip"
            anchors.horizontalCenter: parent.horizontalCenter
            width: chipRow.implicitWidth + 18
            height: 28
            radius: 14
            scale: Math.min(1, parent.width / Math.max(1, chip.width))
            color: card.pal.chipFill
            border.width: 1
            border.color: card.pal.chipBorder
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { name: "bolt"; size: 15; color: card.pal.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "profile-game-luck-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+" + Math.round(card.summary ? card.summary.luckBonusPercent : 0) + "% " + qsTr("удачи")
                    textFormat: Text.PlainText
                    color: card.pal.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }
        }
        Item { width: 1; height: 10; visible: !card.compact }
        Text {
            visible: !card.compact
            width: parent.width
            text: qsTr("Бонусы карусели увеличивают шанс редких наград")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 6
            lineHeight: 1.2
            color: card.pal.isDark ? Qt.rgba(1, 1, 1, 0.56) : card.pal.textSecondary
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
}
