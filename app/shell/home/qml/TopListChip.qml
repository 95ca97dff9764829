import QtQuick
import Quorvinel.Core.Ui

// A small fact of an entry (year, type, episodes) on a tint of its colour.
Rectangle {
    id: chip
    property string text
    property color tone: AppColors.primary

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 10
    radius: height / 2
    color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.1)
    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr(chip.text)
        color: chip.tone
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}
