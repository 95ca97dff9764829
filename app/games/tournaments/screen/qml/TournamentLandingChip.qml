import QtQuick
import Quorvinel.Core.Ui

// A landing filter: the translated label after its optional icon.
TournamentLandingChipBody {
    id: chip
    property string label: ""
    property string icon: ""
    signal tapped()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: chip.tapped()
    }
    Row {
        spacing: 6
        AppIcon {
            visible: chip.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: 16
            color: chip.iconColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: qsTr(chip.label)
            color: chip.contentColor
            font.pixelSize: 13
            font.weight: chip.selected ? Font.Bold : Font.DemiBold
        }
    }
}
