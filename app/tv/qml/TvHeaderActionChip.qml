pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// A small rounded chip: an open-in-new icon and the label.
Rectangle {
    id: chip
    property string label: ""
    implicitWidth: row.implicitWidth + 2 * FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 20, 12)
    implicitHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 44, 50, 36)
    radius: height / 2
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "open_in_new"
            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 16)
            color: AppColors.primaryText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            font.weight: Font.Black
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            color: AppColors.primaryText
        }
    }
}
