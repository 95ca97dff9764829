import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One past pair of an entry: a tick, a cross or a hollow circle, the
// opponent's title, then "R", the round and the share. A linked opponent
// opens its anime page.
FocusableTapCard {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: row
    // An opponent result with resultText (tournament_rounds.h).
    property var opponent: ({})
    property real textScale: 1
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool linked: (row.opponent && row.opponent.opponentSourcePostId > 0) === true
    readonly property string result: row.opponent && row.opponent.result !== undefined ? row.opponent.result : ""

    objectName: "tournament-opponent-result-" + (row.opponent.opponentEntryId !== undefined ? row.opponent.opponentEntryId : 0)
                + "-" + (row.opponent.roundNo !== undefined ? row.opponent.roundNo : 0)
    implicitHeight: Math.max(28, line.implicitHeight + 6)
    borderRadius: 8
    tapAction: row.linked ? function() {
        TournamentEntryAnime.open(row, row.opponent.opponentSourcePostId, row.opponent.opponentTitle);
    } : null

    RowLayout {
        id: line
        width: row.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AppIcon {
            objectName: "tournament-opponent-result-symbol"
            name: row.result === "win" ? "check" : row.result === "loss" ? "close" : "radio_button_unchecked"
            size: 19
            color: row.result === "win" ? "#4CAF50" : row.result === "loss" ? "#FF5252" : row.palette.mutedText
        }
        TournamentOpponentTitleLink {
            Layout.fillWidth: true
            opponent: row.opponent
            font.pixelSize: Math.round(14 * row.textScale)
            font.weight: Font.Bold
            color: row.palette.text
        }
        Text {
            objectName: "tournament-opponent-result-text"
            text: "R" + (row.opponent.roundNo !== undefined ? row.opponent.roundNo : 0) + " • "
                  + (row.opponent.resultText !== undefined ? row.opponent.resultText : "")
            textFormat: Text.PlainText
            font.pixelSize: Math.round(11 * row.textScale)
            font.weight: Font.ExtraBold
            color: row.palette.mutedText
        }
    }
}
