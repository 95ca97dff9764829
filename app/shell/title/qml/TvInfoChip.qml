import QtQuick
import Quorvinel.Core.Ui

// A fully rounded text chip of the TV title page.
Rectangle {
    id: chip
    property string text: ""

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14
    radius: height / 2
    color: Qt.alpha(AppColors.surfaceNeutral, 0.42)

    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr(chip.text)
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 16
        font.weight: 700
    }
}
