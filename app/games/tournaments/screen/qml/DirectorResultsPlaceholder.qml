pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Three waiting blocks, 150 high.
Column {
    id: placeholder
    readonly property var palette: DirectorViews.palette(AppColors.dark)
    spacing: 12
    Repeater {
        model: 3
        delegate: Rectangle {
            width: placeholder.width
            height: 150
            radius: 18
            color: placeholder.palette.card
            border.color: placeholder.palette.cardBorder
        }
    }
}
