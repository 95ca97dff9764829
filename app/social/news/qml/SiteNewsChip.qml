import QtQuick
import Quorvinel.Core.Ui

// An icon and a short text on a pill, over the picture or beside it.
Rectangle {
    id: chip
    property string icon
    property string text
    property bool overPicture: false
    property bool filled: false
    signal tapped()
    property bool tappable: false
    width: row.implicitWidth + 16
    height: 28
    radius: 14
    color: chip.filled ? AppColors.primary
                       : (chip.overPicture ? Qt.rgba(0, 0, 0, 0.38) : Qt.alpha(AppColors.primary, 0.12))
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            visible: chip.icon.length > 0
            name: chip.icon
            size: 15
            color: chip.overPicture || chip.filled ? "white" : AppColors.primaryText
        }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            color: chip.overPicture || chip.filled ? "white" : AppColors.surfaceForeground
            font.pixelSize: 12
            font.bold: true
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: chip.tappable
        cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.tapped()
    }
}
