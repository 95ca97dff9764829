import QtQuick
import Quorvinel.Core.Ui

// One button of the TV player's control bar: icon and label, or the icon
// alone; a disabled button has no action and takes no focus.
FocusableTapCard {
    id: button
    property string label
    property string icon
    property var action: null
    property bool buttonEnabled: true
    property bool primary: false
    property var focusAction: null
    property real minimumWidth: 136
    property bool compact: false
    property bool iconOnly: false
    property real iconOnlyWidth: 84

    readonly property real iconSize: button.compact ? 20 : 22
    // On the accent the theme's own ink; the others sit on the player's dark glass.
    readonly property color contentColor: button.primary ? AppColors.primaryForeground : "white"

    tapAction: button.buttonEnabled && button.action !== null ? button.action : null
    focusedAction: button.buttonEnabled ? button.focusAction : null
    borderRadius: 20
    focusScale: 1.02
    opacity: button.buttonEnabled ? 1.0 : 0.56
    Behavior on opacity { NumberAnimation { duration: 160 } }
    width: button.iconOnly ? button.iconOnlyWidth : Math.max(button.minimumWidth, row.implicitWidth + 24)
    height: button.compact ? 46 : 52
    // Disabled for assistive tools too; it takes no focus or press either way.
    enabled: button.buttonEnabled
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    Rectangle {
        width: button.width
        height: button.height
        radius: 20
        color: button.primary ? AppColors.primary : Qt.rgba(1, 1, 1, 0.10)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    Row {
        id: row
        x: (button.width - width) / 2
        y: (button.height - height) / 2
        spacing: button.compact ? 6 : 8
        AppIcon {
            objectName: "tvPlayerControlIcon"
            name: button.icon
            size: button.iconSize
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "tvPlayerControlLabel"
            visible: !button.iconOnly
            text: button.label
            color: button.contentColor
            font.weight: Font.ExtraBold
            font.pixelSize: button.compact ? 15 : 16
            maximumLineCount: 2
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
