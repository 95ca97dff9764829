pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// A header's action set as the root's state lists it: [{ kind, width,
// leftGap, profile }] with kinds "theme", "signIn", "settings",
// "settingsIcon", "downloads", "visibility", "refresh" and "gap". Each
// button is 42 across and round.
Row {
    id: row
    property var actions: []
    property bool signedIn: false
    // The account's visibility as shown: "public", "friends" or "private".
    property string visibility: "public"
    // Whether the tournament page gave a refresh action.
    property bool hasRefresh: false
    signal signInTapped()
    signal settingsTapped()
    signal profileSettingsTapped()
    signal refreshTapped()
    signal visibilityTapped()

    readonly property string visibilityLabel: row.visibility === "friends" ? qsTr("Показывать друзьям")
                                              : (row.visibility === "private" ? qsTr("Скрыть для всех")
                                                                              : qsTr("Показывать всем"))

    // Fed in place: the root hands over a fresh set with every change of its
    // state, and a plain list remade every button (and the downloads slot's
    // loader) each time; the buttons the sets share now stay.
    Repeater {
        model: InPlaceListModel { values: row.actions }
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
                readonly property bool profileSettings: slot.kind === "settings" && !!slot.modelData.profile
                readonly property bool plainIcon: slot.kind === "settingsIcon"
                objectName: ({ theme: "themeToggle", signIn: "signInButton", settings: "settingsButton",
                               settingsIcon: "settingsIconButton", visibility: "visibilityButton",
                               refresh: "tournamentRefresh" })[slot.kind] || ""
                x: slot.leftGap
                anchors.verticalCenter: parent.verticalCenter
                visible: slot.kind !== "gap" && !slot.downloads
                enabled: slot.kind === "refresh" ? row.hasRefresh
                                                 : (slot.kind === "visibility" ? row.signedIn : true)
                width: button.plainIcon ? 40 : 42
                height: button.plainIcon ? 40 : 42
                flat: true
                Accessible.name: button.ToolTip.text
                ToolTip.visible: button.hovered
                ToolTip.text: {
                    switch (slot.kind) {
                    case "theme":
                        return AppThemeController.darkMode ? qsTr("Светлая тема") : qsTr("Тёмная тема");
                    case "signIn":
                        return qsTrId("login");
                    case "refresh":
                        return qsTr("Обновить турнир");
                    case "visibility":
                        return row.visibilityLabel;
                    default:
                        return button.profileSettings ? qsTr("Настройки профиля") : qsTrId("settings");
                    }
                }
                contentItem: AppIcon {
                    name: {
                        switch (slot.kind) {
                        case "theme":
                            return AppThemeController.darkMode ? "light_mode" : "dark_mode";
                        case "signIn":
                            return "login";
                        case "refresh":
                            return "refresh";
                        case "visibility":
                            return row.visibility === "friends" ? "people"
                                   : (row.visibility === "private" ? "visibility_off" : "visibility");
                        default:
                            return button.profileSettings ? "manage_accounts" : "settings";
                        }
                    }
                    size: {
                        switch (slot.kind) {
                        case "theme":
                        case "signIn":
                            return 18;
                        case "refresh":
                            return 20;
                        case "settingsIcon":
                            return 24;
                        default:
                            return 19;
                        }
                    }
                    color: {
                        switch (slot.kind) {
                        case "theme":
                        case "signIn":
                            return AppColors.primaryText;
                        case "visibility":
                            return row.visibility === "public" ? AppColors.surfaceForeground : AppColors.primaryText;
                        default:
                            return AppColors.surfaceForeground;
                        }
                    }
                    opacity: button.enabled ? 1 : 0.38
                }
                onClicked: {
                    switch (slot.kind) {
                    case "theme":
                        AppThemeController.toggleDark();
                        break;
                    case "signIn":
                        row.signInTapped();
                        break;
                    case "refresh":
                        row.refreshTapped();
                        break;
                    case "visibility":
                        row.visibilityTapped();
                        break;
                    default:
                        if (button.profileSettings)
                            row.profileSettingsTapped();
                        else
                            row.settingsTapped();
                    }
                }
            }
        }
    }
}
