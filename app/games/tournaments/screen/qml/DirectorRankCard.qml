import QtQuick
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// One director of the ranking, 232 high, one tap target: the place badge,
// the name, the counts and the cover along the right edge.
Rectangle {
    id: card
    // directorRowVariant
    property var row: ({})
    property int place: 1
    property var palette: DirectorViews.palette(AppColors.dark)
    signal tapped()
    readonly property color placeColor: DirectorViews.placeColor(card.place, card.palette.accent)
    readonly property string cover: card.row.cover !== undefined ? card.row.cover : ""

    height: 232
    implicitWidth: 300
    radius: 20
    clip: true
    color: card.palette.card
    border.color: card.palette.cardBorder

    // The cover and its fade reach the card's right corners: a clip as round
    // as the card keeps them inside its border (an item's `clip` cuts square).
    RoundedClip {
        objectName: "director-rank-cover-clip"
        anchors.fill: parent
        anchors.margins: card.border.width
        radius: card.radius - card.border.width
        AppImage {
            objectName: "director-rank-cover"
            visible: card.cover !== ""
            anchors.right: parent.right
            width: 170
            height: parent.height
            source: card.cover
            fillMode: Image.PreserveAspectCrop
            alignmentY: -1
        }
        Rectangle {
            objectName: "director-rank-cover-fade"
            anchors.right: parent.right
            width: 170
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.palette.card }
                GradientStop { position: 1; color: Qt.alpha(card.palette.card, 0.2) }
            }
        }
    }

    ColumnLayout {
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                objectName: "director-rank-" + card.place
                Layout.preferredWidth: badgeText.implicitWidth + 18
                Layout.preferredHeight: 28
                radius: 14
                color: Qt.alpha(card.placeColor, 0.18)
                border.color: card.placeColor
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "#" + card.place
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Black
                    color: card.placeColor
                }
            }
            Item {
                Layout.fillWidth: true
            }
            AppIcon {
                name: "arrow_forward"
                size: 20
                color: card.palette.mutedText
            }
        }
        Text {
            objectName: "director-rank-name"
            Layout.fillWidth: true
            text: card.row.name !== undefined ? card.row.name : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.Bold
            color: card.palette.text
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            DirectorStatChip {
                objectName: "director-rank-anime"
                palette: card.palette
                icon: "tv"
                text: AppTexts.fill(qsTr("{count} аниме"), {"count": card.row.animeCount !== undefined ? card.row.animeCount : 0})
                chipColor: card.palette.accent
            }
            DirectorStatChip {
                objectName: "director-rank-best"
                visible: card.row.bestCount > 0
                palette: card.palette
                icon: "emoji_events"
                text: AppTexts.fill(qsTr("{count} лучших"), {"count": card.row.bestCount !== undefined ? card.row.bestCount : 0})
                chipColor: card.palette.best
            }
            DirectorStatChip {
                objectName: "director-rank-worst"
                visible: card.row.worstCount > 0
                palette: card.palette
                icon: "trending_down"
                text: AppTexts.fill(qsTr("{count} худших"), {"count": card.row.worstCount !== undefined ? card.row.worstCount : 0})
                chipColor: card.palette.worst
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Row {
                spacing: 4
                AppIcon {
                    name: "how_to_vote"
                    size: 16
                    color: card.palette.mutedText
                }
                Text {
                    text: AppTexts.fill(qsTr("{count} голосов"), {"count": card.row.totalVotes !== undefined ? card.row.totalVotes : 0})
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: card.palette.mutedText
                }
            }
            Text {
                objectName: "director-rank-best-place"
                visible: card.row.bestRank > 0
                text: AppTexts.fill(qsTr("лучшее место #{rank}"), {"rank": card.row.bestRank !== undefined ? card.row.bestRank : 0})
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: card.palette.draw
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
