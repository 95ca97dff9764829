import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The header's separator: vertical (220 high) or horizontal over the full
// width, from the left accent to the right one, fading at both ends.
Rectangle {
    id: divider
    property bool vertical: false
    property var palette: TournamentViews.palette(AppColors.dark)
    implicitWidth: divider.vertical ? 1 : (parent ? parent.width : 0)
    implicitHeight: divider.vertical ? 220 : 1
    width: implicitWidth
    height: implicitHeight
    gradient: Gradient {
        orientation: divider.vertical ? Gradient.Vertical : Gradient.Horizontal
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 0.3; color: Qt.alpha(divider.palette.leftAccent, 0.6) }
        GradientStop { position: 0.7; color: Qt.alpha(divider.palette.rightAccent, 0.6) }
        GradientStop { position: 1; color: "transparent" }
    }
}
