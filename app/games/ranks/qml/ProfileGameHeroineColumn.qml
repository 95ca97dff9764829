import QtQuick
import Quorvinel.Games.Ranks

// The wide scenes' middle: the heroine over the open-wheel button.
Item {
    id: column
    required property ProfileGamePanelState panelState
    property var pal
    property var heroine
    ProfileGameHeroineArt {
        width: column.width
        height: Math.max(0, column.height - 8 - 44)
        panelState: column.panelState
        pal: column.pal
        heroine: column.heroine
    }
    ProfileGameOpenWheelButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: Math.min(310, column.width)
        panelState: column.panelState
        pal: column.pal
    }
}
