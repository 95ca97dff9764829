import QtQuick
import Quorvinel.Core.Ui

// The day over the messages of that day: a centred pill with the label,
// 8 above and below.
Item {
    id: pill
    objectName: "DayHeaderPill"
    property string label

    implicitWidth: frame.width
    implicitHeight: frame.height + 16

    Rectangle {
        id: frame
        anchors.centerIn: parent
        width: labelText.implicitWidth + 24
        height: labelText.implicitHeight + 12
        radius: height / 2
        color: Qt.alpha(AppColors.surface, 0.92)

        Text {
            id: labelText
            anchors.centerIn: parent
            text: qsTr(pill.label)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: AppColors.surfaceForegroundVariant
        }
    }
}
