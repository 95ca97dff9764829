import QtQuick
import Quorvinel.Core.Ui

// A translucent pill on the TV profile banner: an icon and a one-line label.
Rectangle {
    id: chip
    property string icon: "verified"
    property string label: ""

    implicitWidth: Math.min(360, row.implicitWidth + 28)
    implicitHeight: 36
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.16)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.22)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: 18
            color: "white"
        }
        Text {
            objectName: "profileTvBadgeChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 360 - 28 - 26)
            text: qsTr(chip.label)
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
