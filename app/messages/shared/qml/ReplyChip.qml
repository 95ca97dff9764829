import QtQuick
import Quorvinel.Core.Ui

// The small raised reply action beside a hovered message: it stands over
// the bubble's corner, lifted off it by a soft shadow.
Rectangle {
    id: chip
    objectName: "ReplyChip"
    property string label: "Ответить"
    signal tapped()

    width: content.implicitWidth + 20
    height: content.implicitHeight + 10
    radius: height / 2
    color: AppColors.surfaceNeutral
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.25)

    SoftShadow {
        objectName: "replyChipShadow"
        anchors.fill: parent
        z: -1
        shadowOpacity: AppColors.dark ? 0.34 : 0.16
        blurRadius: 8
        cornerRadius: chip.radius
        offsetY: 2
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "reply"; size: 16; color: AppColors.primaryText }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(chip.label)
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            color: AppColors.surfaceForeground
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
