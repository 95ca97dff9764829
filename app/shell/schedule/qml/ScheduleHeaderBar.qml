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
        id: buttons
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
        objectName: "schedule-header-title"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        // The room the buttons leave, with an 8 px gap before them.
        width: Math.max(0, buttons.x - 8 - 16)
        text: qsTr("Расписание")
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 24
        font.weight: Font.Black
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
