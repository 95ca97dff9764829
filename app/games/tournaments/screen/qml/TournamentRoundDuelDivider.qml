import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The line between the two sides, from the left accent to the right one,
// with the versus sign in its middle.
Item {
    id: divider
    property bool horizontal: true
    property bool decided: false
    property var palette: TournamentViews.palette(AppColors.dark)

    objectName: "tournament-round-duel-divider"
    implicitWidth: divider.horizontal ? 120 : sign.implicitWidth
    implicitHeight: divider.horizontal ? sign.implicitHeight : 120

    Rectangle {
        anchors.centerIn: parent
        width: divider.horizontal ? divider.width : 2
        height: divider.horizontal ? 2 : divider.height
        radius: 1
        gradient: Gradient {
            orientation: divider.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0; color: Qt.alpha(divider.palette.leftAccent, 0.7) }
            GradientStop { position: 1; color: Qt.alpha(divider.palette.rightAccent, 0.7) }
        }
    }
    TournamentRoundVersusSign {
        id: sign
        anchors.centerIn: parent
        signSize: divider.horizontal ? 46 : 48
        animated: !divider.decided
    }
}
