import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The schedule's title, the theme switch, sign-in or settings, and the downloads button.
Item {
    id: bar
    objectName: "schedule-header-bar"
    property var action: null
    property bool signedIn: false

    implicitHeight: 58

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        layoutDirection: Qt.LeftToRight

        ScheduleHeaderIconButton {
            objectName: "schedule-theme-switch"
            icon: AppThemeController.darkMode ? "light_mode" : "dark_mode"
            tooltip: AppThemeController.darkMode ? qsTr("Светлая тема") : qsTr("Тёмная тема")
            action: function() { AppThemeController.toggleDark(); }
        }
        ScheduleSignInButton {
            visible: !bar.signedIn
            action: bar.action
        }
        ScheduleHeaderIconButton {
            objectName: "schedule-settings"
            visible: bar.signedIn
            icon: "settings"
            tooltip: qsTr("Настройки")
            action: bar.action
        }
        DownloadsIndicator {
            id: downloads
            anchors.verticalCenter: parent.verticalCenter
            hostDelegate: ScheduleHeaderIconButton {
                id: hosted
                property var host: null
                icon: "download"
                tooltip: hosted.host ? hosted.host.label : ""
                action: function() { if (hosted.host) hosted.host.openDownloadsOverlay(); }
            }
        }
    }
    Text {
        id: title
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, bar.width - 32 - 160)
        text: qsTr("Расписание")
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 24
        font.weight: Font.Black
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
