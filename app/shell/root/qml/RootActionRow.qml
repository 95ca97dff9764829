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
            readonly property bool downloads: slot.kind === "downloads"
            // The downloads indicator shows only while downloads run; idle,
            // it takes no room, its gap included.
            readonly property var downloadsAction: downloadsLoader.item
            readonly property bool present: !slot.downloads || (!!slot.downloadsAction && slot.downloadsAction.indicatorModel.shown)
            readonly property real leftGap: slot.present ? (slot.modelData.leftGap || 0) : 0
            objectName: "headerAction_" + slot.kind
            visible: slot.present
            width: slot.kind === "gap" ? slot.modelData.width
                                       : (!slot.present ? 0 : slot.leftGap + (slot.downloads ? slot.downloadsAction.width
                                                                                            : button.width))
            height: 42

            Loader {
                id: downloadsLoader
                x: slot.leftGap
                anchors.verticalCenter: parent.verticalCenter
                // Only the downloads slot makes one.
                source: slot.downloads ? "RootDownloadsAction.qml" : ""
            }

            RoundButton {
                id: button
                objectName: slot.kind === "theme" ? "themeToggle"
                            : (slot.kind === "signIn" ? "signInButton" : (slot.kind === "settings" ? "settingsButton" : ""))
                x: slot.leftGap
                visible: slot.kind !== "gap" && !slot.downloads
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
