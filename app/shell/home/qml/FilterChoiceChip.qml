import QtQuick
import Quorvinel.Core.Ui

// A selectable choice of the filter sheet, reachable by remote and keyboard.
FocusableTapCard {
    id: chip
    property string label
    property bool selected: false

    borderRadius: 18
    focusScale: 1.03
    autofocus: false

    Rectangle {
        id: box
        objectName: "filterChoiceChipBox"
        width: labelText.implicitWidth + 28
        height: labelText.implicitHeight + 16
        radius: 16
        color: chip.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                             : Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g,
                                       AppColors.surfaceNeutral.b, 0.35)
        border.width: 1
        border.color: chip.selected ? AppColors.primary
                                    : Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g,
                                              AppColors.outlineVariant.b, 0.6)
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }
        Text {
            id: labelText
            anchors.centerIn: parent
            text: qsTr(chip.label)
            color: chip.selected ? AppColors.primaryText : AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: chip.selected ? Font.ExtraBold : Font.DemiBold
        }
    }
}
