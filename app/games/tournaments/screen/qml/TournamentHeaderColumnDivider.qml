import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The thin line between the two info columns, from the left accent to the
// right one, fading out at both ends.
Rectangle {
    id: divider
    property var palette: TournamentViews.palette(AppColors.dark)
    implicitWidth: 1
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 0.3; color: Qt.alpha(divider.palette.leftAccent, 0.6) }
        GradientStop { position: 0.7; color: Qt.alpha(divider.palette.rightAccent, 0.6) }
        GradientStop { position: 1; color: "transparent" }
    }
}
