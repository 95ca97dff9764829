import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A TV button: an icon (or a small spinner while busy) and a label; it
// grows slightly while focused. Three kinds: tinted (the default), filled,
// and flat, the text button: no ground until it takes the focus.
Button {
    id: button
    property string iconName: ""
    property bool busy: false
    // The dialog's main action: accent ground and the ink that stands on it.
    property bool filled: false
    readonly property color ink: button.filled ? AppColors.primaryForeground
                                 : button.flat ? AppColors.primaryText : AppColors.surfaceForeground

    // The remote's confirm key and Enter press it, as Space does (each key
    // by its own handler, which keeps it from the style's Enter).
    function pressByKey(event) {
        event.accepted = !event.isAutoRepeat && button.enabled;
        if (event.accepted)
            button.clicked();
    }
    Keys.onSelectPressed: event => button.pressByKey(event)
    Keys.onReturnPressed: event => button.pressByKey(event)
    Keys.onEnterPressed: event => button.pressByKey(event)
    scale: activeFocus ? 1.03 : 1
    Behavior on scale { NumberAnimation { duration: 120 } }
    padding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 10)
    horizontalPadding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 24, 14)
    contentItem: Row {
        spacing: 8
        AppBusyIndicator {
            visible: button.busy
            running: button.busy
            width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 22, 16)
            height: width
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: !button.busy && button.iconName !== ""
            name: button.iconName
            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 22, 16)
            color: button.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            color: button.ink
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.filled ? AppColors.primary
               : button.activeFocus ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.28)
               : button.flat ? "transparent"
                             : Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                                       AppColors.surfaceForeground.b, 0.08)
        border.width: button.activeFocus ? 2 : 0
        border.color: button.filled ? AppColors.surfaceForeground : AppColors.primary
        opacity: button.enabled ? 1 : 0.6
    }
}
