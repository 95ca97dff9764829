import QtQuick
import Quorvinel.Core.Ui

// A 42-pixel round step button of the podium; disabled it is inert and at
// 38 % opacity.
FocusableTapCard {
    id: button
    property string icon: "chevron_left"
    property bool active: true
    signal triggered()

    width: 42
    height: 42
    borderRadius: 21
    opacity: button.active ? 1 : 0.38
    focusable: button.active
    tapAction: button.active ? function() { button.triggered(); } : null

    Rectangle {
        width: 42
        height: 42
        radius: 21
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
        border.color: AppColors.outlineVariant
        AppIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 24
            color: AppColors.surfaceForeground
        }
    }
}
