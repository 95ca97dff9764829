import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One pair of the round match section: its place and number, whether it
// ended, then the duel or, for a free win, the two bye lines.
Rectangle {
    id: row
    // tournamentRoundMatchRowVariant: {id, position, finished, hasA, hasB,
    // title, statusText, duel | byeLines}
    property var model: ({})
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool shown: row.model.hasA === true

    objectName: "tournament-round-match-" + (row.model.id !== undefined ? row.model.id : 0)
    visible: row.shown
    implicitHeight: row.shown ? body.implicitHeight + 24 : 0
    radius: 18
    color: Qt.alpha(row.palette.cardGradient[0], 0.6)
    border.color: row.palette.cardBorder
    border.width: 1

    ColumnLayout {
        id: body
        x: 12
        y: 12
        width: row.width - 24
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                Layout.preferredHeight: 24
                Layout.preferredWidth: Math.max(32, badge.implicitWidth + 14)
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.16)
                Text {
                    id: badge
                    objectName: "tournament-round-match-position"
                    anchors.centerIn: parent
                    text: "#" + (row.model.position !== undefined ? row.model.position : 0)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Black
                    color: AppColors.primary
                }
            }
            Text {
                objectName: "tournament-round-match-title"
                Layout.fillWidth: true
                text: row.model.title !== undefined ? row.model.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Bold
                color: row.palette.text
            }
            TournamentInfoPill {
                objectName: "tournament-round-match-status"
                text: row.model.statusText !== undefined ? row.model.statusText : ""
            }
        }
        TournamentByeLine {
            Layout.fillWidth: true
            visible: row.model.byeLines !== undefined
            model: row.model.byeLines !== undefined ? row.model.byeLines[0] : ({})
        }
        TournamentByeLine {
            Layout.fillWidth: true
            visible: row.model.byeLines !== undefined
            model: row.model.byeLines !== undefined ? row.model.byeLines[1] : ({})
        }
        TournamentRoundDuel {
            Layout.fillWidth: true
            visible: row.model.duel !== undefined
            pairId: row.model.id !== undefined ? row.model.id : 0
            model: row.model.duel !== undefined ? row.model.duel : ({})
        }
    }
}
