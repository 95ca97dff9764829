import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Shell.Downloads

// The desktop profile's top bar: the title, then who may see the profile,
// the theme, the profile settings and, while they run, the downloads.
Item {
    id: bar
    objectName: "profileDesktopTopBar"
    required property UserProfileScreenState screenState
    readonly property var account: bar.screenState.account
    readonly property string visibility: bar.account !== undefined ? bar.account.profileVisibility : "public"

    implicitHeight: 56

    Row {
        anchors.fill: parent
        spacing: 8
        Text {
            width: parent.width - buttons.width - 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Профиль")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 24
            font.weight: Font.Black
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ProfileTopBarButton {
                objectName: "profileTopBarVisibility"
                icon: bar.visibility === "friends" ? "people" : (bar.visibility === "private" ? "visibility_off"
                                                                                             : "visibility")
                iconColor: bar.visibility === "public" ? AppColors.surfaceForeground : AppColors.primary
                label: bar.visibility === "friends" ? "Показывать друзьям"
                                                    : (bar.visibility === "private" ? "Скрыть для всех" : "Показывать всем")
                action: function() { bar.screenState.chooseProfileVisibility(); }
            }
            ProfileTopBarButton {
                objectName: "profileTopBarTheme"
                icon: AppThemeController.darkMode ? "light_mode" : "dark_mode"
                label: AppThemeController.darkMode ? "Светлая тема" : "Тёмная тема"
                action: function() { AppThemeController.toggleDark(); }
            }
            ProfileTopBarButton {
                objectName: "profileTopBarSettings"
                icon: "manage_accounts"
                label: "Настройки профиля"
                action: function() { bar.screenState.openProfileSettings(); }
            }
            DownloadsIndicator {
                id: downloads
                objectName: "profileTopBarDownloads"
                anchors.verticalCenter: parent.verticalCenter
                hostDelegate: ProfileTopBarButton {
                    id: hosted
                    icon: "download"
                    label: hosted.host ? hosted.host.label : ""
                    action: function() { if (hosted.host) hosted.host.openDownloadsOverlay(); }
                }
            }
        }
    }
}
