import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A capsule with a short bold text: a duel's "LIVE"/"CLOSED", a count, the
// vote progress.
Rectangle {
    id: pill
    property string text
    property var palette: TournamentViews.palette(AppColors.dark)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: pill.palette.pillBackground
    border.color: pill.palette.pillBorder
    border.width: 1

    Text {
        id: label
        objectName: "tournament-status-pill-text"
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.4
        color: pill.palette.pillText
    }
}
