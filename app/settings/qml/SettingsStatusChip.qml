import QtQuick
import Quorvinel.Core.Ui

// A pill with a tick when on and a dash when off, and with the label the
// on or off text.
Rectangle {
    id: chip
    property bool on
    property string textOn
    property string textOff
    property bool withLabel: true
    readonly property string label: chip.on ? chip.textOn : chip.textOff
    readonly property color tone: chip.on ? AppColors.primary : AppColors.surfaceForegroundVariant
    implicitWidth: row.implicitWidth + (chip.withLabel ? 18 : 10)
    implicitHeight: 26
    radius: height / 2
    color: Qt.alpha(chip.tone, 0.12)
    border.width: 1
    border.color: Qt.alpha(chip.tone, 0.26)
    Behavior on color { ColorAnimation { duration: 150 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.on ? "check" : "remove"
            size: 14
            color: chip.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.withLabel
            text: qsTr(chip.label)
            textFormat: Text.PlainText
            color: chip.tone
            font.pixelSize: 12
            font.weight: Font.Black
        }
    }
}
