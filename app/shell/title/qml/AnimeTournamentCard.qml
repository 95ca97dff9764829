import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One tournament of the title: its picture, name and format, the round with
// its countdown on the server's clock or the final place, the votes, and the
// open action (and, for an active tournament, the vote action).
Rectangle {
    id: card
    property var card: ({})
    property var lines: ({})
    property var tones: ({})
    property bool canVote: false
    signal openRequested()
    signal voteRequested()

    objectName: "anime-tournament-card-" + (card.card.tournamentId || 0)
    implicitHeight: body.implicitHeight + 28
    radius: 18
    color: card.tones.cardFill || "#222942"
    border.width: 1
    border.color: card.tones.border || "#333C5C"

    component CardButton: Rectangle {
        id: button
        property string label
        property string iconName
        property color tint: "#4A90FF"
        property color textColor: "#ffffff"
        signal clicked()
        width: buttonRow.implicitWidth + 24
        height: 34
        radius: 17
        color: Qt.alpha(button.tint, 0.18)
        border.width: 1
        border.color: Qt.alpha(button.tint, 0.5)
        Accessible.role: Accessible.Button
        Accessible.name: button.label
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 16
                color: button.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                color: button.textColor
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }

    Row {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        spacing: 14
        RoundAppImage {
            id: picture
            width: 84
            height: 112
            radius: 12
            source: (card.card.entryImage || "").trim()
            backgroundColor: Qt.alpha(card.tones.accentStart || "#4A90FF", 0.14)
        }
        Column {
            width: body.width - picture.width - body.spacing
            spacing: 6
            Text {
                width: parent.width
                text: card.card.tournamentTitle || ""
                textFormat: Text.PlainText
                color: card.tones.text || "#ffffff"
                font.pixelSize: 17
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
            }
            Text {
                visible: text !== ""
                width: parent.width
                text: card.card.modeLabel || ""
                textFormat: Text.PlainText
                color: card.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                objectName: "anime-tournament-card-round"
                visible: text !== ""
                text: card.lines.round || ""
                textFormat: Text.PlainText
                color: card.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 13
            }
            Text {
                objectName: "anime-tournament-card-countdown"
                visible: text !== ""
                text: card.lines.countdown || ""
                textFormat: Text.PlainText
                color: card.tones.accentEnd || "#F5B82E"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            Text {
                objectName: "anime-tournament-card-place"
                visible: text !== ""
                text: card.lines.place || ""
                textFormat: Text.PlainText
                color: card.tones.accentEnd || "#F5B82E"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            Text {
                text: card.lines.votes || ""
                textFormat: Text.PlainText
                color: card.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 13
            }
            Row {
                spacing: 8
                CardButton {
                    objectName: "anime-tournament-card-open-" + (card.card.tournamentId || 0)
                    label: qsTr("Открыть турнир")
                    iconName: "emoji_events"
                    tint: card.tones.accentStart || "#4A90FF"
                    textColor: card.tones.text || "#ffffff"
                    onClicked: card.openRequested()
                }
                CardButton {
                    objectName: "anime-tournament-card-vote-" + (card.card.tournamentId || 0)
                    visible: card.canVote
                    label: qsTr("Голосовать")
                    iconName: "how_to_vote"
                    tint: card.tones.accentEnd || "#F5B82E"
                    textColor: card.tones.text || "#ffffff"
                    onClicked: card.voteRequested()
                }
            }
        }
    }
}
