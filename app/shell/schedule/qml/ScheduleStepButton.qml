import QtQuick
import Quorvinel.Core.Ui

// A 36×36 step of the day navigator; disabled, it takes no press and fades.
FocusableTapCard {
    id: step
    property string icon
    property bool enabledStep: true
    property var action: null

    width: 36
    height: 36
    borderRadius: 10
    focusScale: 1.03
    enabled: step.enabledStep
    tapAction: step.enabledStep ? step.action : null
    AppIcon {
        anchors.centerIn: parent
        name: step.icon
        size: 20
        color: AppColors.surfaceForeground
        opacity: step.enabledStep ? 1.0 : 0.3
    }
}
