import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// Stands in for a header action set: the theme toggle and, after a gap of
// 8, a sign-in or settings button; the short set is the toggle alone.
Row {
    id: actions
    // "full", "short" or "tournament" (with "Обновить турнир").
    property string kind: "full"
    property bool signedIn: false
    // The profile tab's visibility button, with the account's shown value.
    property bool showVisibility: false
    property string visibility: "public"
    signal signInTapped()
    signal settingsTapped()
    signal refreshTapped()
    signal visibilityTapped()

    spacing: 8

    ToolButton {
        id: visibilityButton
        objectName: "visibilityButton"
        visible: actions.showVisibility
        enabled: actions.signedIn
        ToolTip.visible: visibilityButton.hovered
        ToolTip.text: actions.visibility === "friends" ? qsTr("Показывать друзьям")
                      : (actions.visibility === "private" ? qsTr("Скрыть для всех") : qsTr("Показывать всем"))
        contentItem: AppIcon {
            name: actions.visibility === "friends" ? "people"
                  : (actions.visibility === "private" ? "visibility_off" : "visibility")
            size: 19
            color: actions.visibility === "public" ? AppColors.surfaceForeground : AppColors.primaryText
        }
        onClicked: actions.visibilityTapped()
    }

    ToolButton {
        objectName: "themeToggle"
        contentItem: AppIcon {
            name: AppThemeController.darkMode ? "light_mode" : "dark_mode"
            size: 20
            color: AppColors.primaryText
        }
        onClicked: AppThemeController.toggleDark()
    }
    ToolButton {
        objectName: "tournamentRefresh"
        visible: actions.kind === "tournament"
        text: qsTr("Обновить турнир")
        onClicked: actions.refreshTapped()
    }
    ToolButton {
        objectName: actions.signedIn ? "settingsButton" : "signInButton"
        visible: actions.kind !== "short"
        text: actions.signedIn ? qsTrId("settings") : qsTrId("login")
        onClicked: actions.signedIn ? actions.settingsTapped() : actions.signInTapped()
    }
}
