import QtQuick
import Quorvinel.Games.Ranks

// A prize's rarity as a fully rounded pill in the rarity colour.
Rectangle {
    id: pill
    property string rarity
    property color tint: ProfileGamePanelViews.rarityColor(pill.rarity, pill.dark)
    property bool dark: true

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.alpha(pill.tint, pill.dark ? 0.16 : 0.08)
    border.width: 1
    border.color: Qt.alpha(pill.tint, pill.dark ? 0.34 : 0.24)

    Text {
        id: label
        objectName: "prizeRarityLabel"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, pill.width - 14))
        text: ProfileGamePanelViews.rarityLabel(pill.rarity)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: pill.tint
        font.pixelSize: 9
        font.weight: Font.Black
    }
}
