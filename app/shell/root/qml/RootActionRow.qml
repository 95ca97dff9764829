pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// A header's action set as the root's state lists it: [{ kind, width,
// leftGap }] with kinds "theme", "signIn", "settings", "downloads" and "gap".
Row {
    id: row
    property var actions: []
    signal signInTapped()
    signal settingsTapped()

    Repeater {
        model: row.actions
        delegate: Item {
            id: slot
            required property var modelData
            readonly property string kind: slot.modelData.kind
            // The downloads indicator shows only while downloads run; none
            // runs before the downloads screens exist, so it takes no room.
            readonly property bool present: slot.kind !== "downloads"
            objectName: "headerAction_" + slot.kind
            visible: slot.present
            width: slot.kind === "gap" ? slot.modelData.width : (slot.present ? button.width : 0)
            height: 42

            RoundButton {
                id: button
                objectName: slot.kind === "theme" ? "themeToggle"
                            : (slot.kind === "signIn" ? "signInButton" : (slot.kind === "settings" ? "settingsButton" : ""))
                visible: slot.kind !== "gap" && slot.present
                width: 42
                height: 42
                flat: true
                ToolTip.visible: button.hovered
                ToolTip.text: slot.kind === "theme"
                              ? (AppThemeController.darkMode ? qsTr("Светлая тема") : qsTr("Тёмная тема"))
                              : (slot.kind === "signIn" ? qsTrId("login") : qsTrId("settings"))
                contentItem: AppIcon {
                    name: slot.kind === "theme" ? (AppThemeController.darkMode ? "light_mode" : "dark_mode")
                          : (slot.kind === "signIn" ? "login" : "settings")
                    size: slot.kind === "settings" ? 19 : 18
                    color: slot.kind === "settings" ? AppColors.surfaceForeground : AppColors.primaryText
                }
                onClicked: {
                    if (slot.kind === "theme")
                        AppThemeController.toggleDark();
                    else if (slot.kind === "signIn")
                        row.signInTapped();
                    else
                        row.settingsTapped();
                }
            }
        }
    }
}
