import QtQuick
import Quorvinel.Core.Ui

// A full-width notice card of the game panel: icon, title and text.
Item {
    id: notice
    property var pal
    property string icon: "info"
    // The outlined trophy in place of the icon: the icon font has no outlined one.
    property bool outlinedTrophy: false
    property string title
    property string text
    implicitHeight: card.height + 12

    Rectangle {
        id: card
        width: notice.width
        height: row.height + 28
        radius: 18
        color: notice.pal.tileFill
        border.width: 1
        border.color: notice.pal.tileBorder
        ProfileGameCardShadows { anchors.fill: parent; pal: notice.pal; cornerRadius: card.radius }
        Row {
            id: row
            x: 14
            y: 14
            width: card.width - 28
            spacing: 11
            AppIcon { visible: !notice.outlinedTrophy; name: notice.icon; size: 22; color: notice.pal.accent }
            RankTrophyIcon { visible: notice.outlinedTrophy; filled: false; size: 22; color: notice.pal.accent }
            Column {
                width: row.width - 22 - 11
                spacing: 3
                Text {
                    width: parent.width
                    text: notice.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: notice.pal.textPrimary
                    font.pixelSize: 14
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: notice.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: notice.pal.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
