import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// An opponent result's title on one line; linked ones are always underlined
// and open the opponent's anime page.
Text {
    id: link
    // {opponentSourcePostId, opponentTitle, ...}
    property var opponent: ({})
    readonly property bool linked: (link.opponent && link.opponent.opponentSourcePostId > 0) === true

    text: link.opponent && link.opponent.opponentTitle !== undefined ? link.opponent.opponentTitle : ""
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: AppColors.surfaceForeground

    Rectangle {
        objectName: "tournament-opponent-title-underline"
        visible: link.linked
        x: 0
        y: link.height - 1.6
        width: Math.min(link.implicitWidth, link.width)
        height: 1.2
        color: Qt.alpha(link.color, 0.7)
    }
    MouseArea {
        anchors.fill: parent
        enabled: link.linked
        visible: link.linked
        cursorShape: Qt.PointingHandCursor
        onClicked: TournamentEntryAnime.open(link, link.opponent.opponentSourcePostId, link.opponent.opponentTitle)
    }
}
