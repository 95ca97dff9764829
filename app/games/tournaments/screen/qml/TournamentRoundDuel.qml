import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The two sides of a round pair with the versus divider: side by side in
// a landscape or wide window with room, else stacked.
Rectangle {
    id: duel
    property int pairId: 0
    // {decided, left, right} (tournament_rounds.h)
    property var model: ({})
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool stacked: TournamentViews.roundDuelStacked(duel.windowWidth, duel.windowHeight, duel.width)
    readonly property real gap: TournamentViews.roundDuelRoomy(duel.windowWidth, duel.width) ? 14 : 8
    readonly property bool decided: duel.model.decided === true

    objectName: "tournament-round-duel-" + duel.pairId
    implicitHeight: duel.stacked ? column.implicitHeight + 16 : row.implicitHeight + 16
    radius: 16
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(duel.palette.leftAccent, 0.06) }
        GradientStop { position: 1; color: Qt.alpha(duel.palette.rightAccent, 0.06) }
    }

    ColumnLayout {
        id: column
        visible: duel.stacked
        x: 8
        y: 8
        width: duel.width - 16
        spacing: duel.gap
        TournamentRoundDuelSide {
            Layout.fillWidth: true
            visible: duel.stacked
            model: duel.stacked ? duel.model.left : ({})
            accent: duel.palette.leftAccent
            windowWidth: duel.windowWidth
        }
        TournamentRoundDuelDivider {
            Layout.fillWidth: true
            horizontal: true
            decided: duel.decided
        }
        TournamentRoundDuelSide {
            Layout.fillWidth: true
            visible: duel.stacked
            model: duel.stacked ? duel.model.right : ({})
            accent: duel.palette.rightAccent
            windowWidth: duel.windowWidth
        }
    }
    RowLayout {
        id: row
        visible: !duel.stacked
        x: 8
        y: 8
        width: duel.width - 16
        spacing: duel.gap
        TournamentRoundDuelSide {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            visible: !duel.stacked
            model: duel.stacked ? ({}) : duel.model.left
            accent: duel.palette.leftAccent
            windowWidth: duel.windowWidth
        }
        TournamentRoundDuelDivider {
            Layout.fillHeight: true
            horizontal: false
            decided: duel.decided
        }
        TournamentRoundDuelSide {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            visible: !duel.stacked
            model: duel.stacked ? ({}) : duel.model.right
            accent: duel.palette.rightAccent
            windowWidth: duel.windowWidth
        }
    }
}
