import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One chip of the hub's tab bar: its label (900 when current, else 700),
// the count after it when above 0, and a 3 px underline while current.
Item {
    id: chip
    required property string label
    required property int page
    required property int count
    required property bool current
    signal tapped()

    implicitWidth: row.implicitWidth
    implicitHeight: 50

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: chip.objectName + "Label"
            text: chip.label
            color: chip.current ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
            font.pixelSize: 15
            font.weight: chip.current ? Font.Black : Font.Bold
        }
        Text {
            objectName: chip.objectName + "Count"
            visible: chip.count > 0
            text: String(chip.count)
            color: AppColors.primaryText
            font.pixelSize: 13
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        objectName: chip.objectName + "Underline"
        visible: chip.current
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
        radius: 1.5
        color: AppColors.primary
    }
    // A button over the chip: a click, or Enter or Space with the keyboard.
    AbstractButton {
        id: press
        objectName: chip.objectName + "Press"
        anchors.fill: parent
        onClicked: chip.tapped()
        FocusRing { shown: press.visualFocus }
    }
}
