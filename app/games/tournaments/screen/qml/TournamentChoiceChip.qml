import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui

// A choice of the creation sheet: selected when its value is exactly the
// form's current one; choosing it hands the value to `action`.
FocusableTapCard {
    id: chip
    property string value
    property string label
    property string current
    property var action: null
    readonly property bool selected: chip.value === chip.current

    borderRadius: 18
    tapAction: function() {
        if (chip.enabled && typeof chip.action === "function")
            chip.action(chip.value);
    }
    opacity: chip.enabled ? 1 : 0.5
    Accessible.role: Accessible.RadioButton
    Accessible.name: chip.label
    Accessible.checked: chip.selected

    Rectangle {
        width: labelText.implicitWidth + (chip.selected ? 46 : 28)
        height: 36
        radius: 18
        color: chip.selected ? Qt.alpha(AppColors.primary, 0.16) : Qt.alpha(AppColors.surfaceNeutral, 0.35)
        border.width: 1
        border.color: chip.selected ? AppColors.primary : Qt.alpha(AppColors.outlineVariant, 0.7)
        Behavior on color { enabled: MotionPolicy.animationsEnabled; ColorAnimation { duration: 150 } }
        Row {
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                visible: chip.selected
                name: "check"
                size: 16
                color: AppColors.primaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: labelText
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                textFormat: Text.PlainText
                color: chip.selected ? AppColors.primaryText : AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: chip.selected ? Font.ExtraBold : Font.DemiBold
            }
        }
    }
}
