import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A kind switch chip: accent when selected, muted otherwise.
Rectangle {
    id: chip
    property var palette: DirectorViews.palette(AppColors.dark)
    property string icon
    property string label
    property bool selected: false
    signal tapped()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 36
    radius: 18
    color: chip.selected ? Qt.alpha(chip.palette.accent, 0.14) : chip.palette.chipFill
    border.color: chip.selected ? chip.palette.accent : chip.palette.chipBorder
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            name: chip.icon
            size: 16
            color: chip.selected ? chip.palette.accent : chip.palette.mutedText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.label
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: chip.selected ? chip.palette.text : chip.palette.mutedText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
