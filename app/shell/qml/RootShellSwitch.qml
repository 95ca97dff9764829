import QtQuick
import Quorvinel.Core
import Quorvinel.Shell

// Shown once the boot has finished. Until the root screens arrive it holds
// the root screen's state (resume refresh, connectivity) and a placeholder.
Item {
    id: shell

    LegacyRootScreenState {
        id: rootState
        objectName: "legacyRootScreenState"
        watchConnectivity: true
    }

    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            objectName: "rootTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("app_title")
            color: AppThemeController.darkMode ? "#ffffff" : "#15171c"
            font.pixelSize: 32
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "rootOffline"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: rootState.offline
            text: qsTrId("offline_welcome_title")
            color: AppThemeController.darkMode ? "#9aa3b2" : "#5b6270"
            font.pixelSize: 16
        }
    }
}
