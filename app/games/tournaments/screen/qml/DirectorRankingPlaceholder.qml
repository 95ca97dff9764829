pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Six waiting cards, 190 high: a third of the width from a 900 screen.
Flow {
    id: placeholder
    property real screenWidth: 1280
    readonly property var palette: DirectorViews.palette(AppColors.dark)
    spacing: 12
    Repeater {
        model: 6
        delegate: Rectangle {
            width: placeholder.screenWidth >= 900 ? placeholder.width * 0.32 : placeholder.width
            height: 190
            radius: 20
            color: placeholder.palette.card
            border.color: placeholder.palette.cardBorder
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }
}
