pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// One tournament the user voted in: head with status and mode, the vote,
// card and round chips, and the strip of the cards voted for. Only a
// tournament with voted cards reacts to taps.
Rectangle {
    id: card
    property var item
    property var pal
    property string keyPrefix: "profile-game-tournament-card"
    signal activated()
    readonly property color accent: card.item.worst ? card.pal.alert : card.pal.accentStandard
    readonly property bool tappable: card.item.votedCards.length > 0
    readonly property var strip: ProfileGamePanelViews.votedStrip(card.item.votedCards.length)
    objectName: card.keyPrefix + "-" + card.item.tournamentId
    radius: 20
    border.width: 1
    border.color: Qt.alpha(card.accent, mouse.containsMouse && card.tappable ? 0.5 : 0.3)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(card.accent, card.pal.cardTintLow) }
        GradientStop { position: 1; color: card.pal.cardFillAlt }
    }
    activeFocusOnTab: card.tappable
    Keys.onReturnPressed: if (card.tappable) card.activated()
    Keys.onEnterPressed: if (card.tappable) card.activated()
    Keys.onSpacePressed: if (card.tappable) card.activated()
    Accessible.role: Accessible.Button
    Accessible.name: card.item.title

    ProfileGameCardShadows { anchors.fill: parent; pal: card.pal; cornerRadius: card.radius }
    Column {
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10
        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                width: 42
                height: 42
                radius: 21
                color: Qt.alpha(card.accent, 0.18)
                border.width: 1
                border.color: Qt.alpha(card.accent, 0.45)
                AppIcon { anchors.centerIn: parent; name: "emoji_events"; size: 22; color: card.accent }
            }
            Column {
                width: parent.width - 42 - 20 - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "profile-game-tournament-title"
                    width: parent.width
                    text: card.item.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.pal.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.Black
                }
                Text {
                    objectName: "profile-game-tournament-status"
                    width: parent.width
                    text: card.item.statusLabel + " • " + card.item.modeLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.pal.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 20; color: card.accent }
        }
        Flow {
            width: parent.width
            spacing: 8
            ProfileGameChip { pal: card.pal; icon: "how_to_vote"; text: card.item.votesText + " " + card.item.voteWord }
            ProfileGameChip { pal: card.pal; icon: "style"; text: card.item.cardsText }
            ProfileGameChip {
                visible: card.item.roundsTotal > 0
                pal: card.pal
                icon: "flag"
                text: qsTr("Раунд") + " " + card.item.currentRound + "/" + card.item.roundsTotal
            }
        }
        Rectangle {
            objectName: "profile-game-tournament-votes-" + card.item.tournamentId
            visible: card.tappable
            width: parent.width
            height: 74
            radius: 16
            color: card.pal.votesBoxFill
            border.width: 1
            border.color: card.pal.votesBoxBorder
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: stripBox.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTr("Карточки, за которые голосовал")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.pal.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: qsTr("Нажмите, чтобы открыть список по раундам")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.pal.textSecondary
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            Item {
                id: stripBox
                // The thumbnails have a "card" property of their own, which
                // hides this card's id inside them.
                readonly property var pal: card.pal
                objectName: "profile-game-tournament-strip"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: card.strip.width
                height: 54
                Repeater {
                    model: card.item.votedCards.slice(0, card.strip.shown)
                    delegate: ProfileGameCardThumb {
                        required property var modelData
                        required property int index
                        x: 28 * index
                        card: modelData
                        pal: stripBox.pal
                        size: 42
                    }
                }
                Rectangle {
                    objectName: "profile-game-tournament-more"
                    visible: card.strip.rest > 0
                    z: 1
                    x: 28 * card.strip.shown
                    y: 7
                    width: 32
                    height: 32
                    radius: 16
                    // Opaque: it overlaps the last thumbnail, whose picture would
                    // show through a translucent fill and hide the count.
                    color: Qt.tint(card.pal.sheetGradient[1], card.pal.moreBadgeFill)
                    border.width: 1
                    border.color: card.pal.moreBadgeBorder
                    Text {
                        anchors.centerIn: parent
                        text: "+" + card.strip.rest
                        textFormat: Text.PlainText
                        color: card.pal.textPrimary
                        font.pixelSize: 11
                        font.weight: Font.Black
                    }
                }
            }
        }
    }
    FocusRing { shown: card.activeFocus }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: card.tappable
        cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.activated()
    }
}
