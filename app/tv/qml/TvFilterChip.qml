import QtQuick
import Quorvinel.Core.Ui

// One choice of a TV filter row: a pill the remote focuses and picks with OK.
Rectangle {
    id: chip
    property string label: ""
    property bool selected: false
    signal chosen()

    activeFocusOnTab: true
    implicitWidth: text.implicitWidth + 2 * FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 22, 14)
    implicitHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 44, 52, 36)
    radius: height / 2
    scale: activeFocus ? 1.03 : 1
    color: selected ? AppColors.primary
                    : Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g, AppColors.surfaceForeground.b, 0.08)
    border.width: activeFocus ? 2 : 0
    border.color: AppColors.surfaceForeground
    Behavior on scale { NumberAnimation { duration: 120 } }

    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        color: chip.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
        font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
        font.weight: chip.selected ? Font.Bold : Font.Normal
    }
    TapHandler { onTapped: { chip.forceActiveFocus(); chip.chosen(); } }
    Keys.onReturnPressed: chip.chosen()
    Keys.onEnterPressed: chip.chosen()
    Keys.onSpacePressed: chip.chosen()
}
