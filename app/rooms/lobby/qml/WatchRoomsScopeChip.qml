import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms.Lobby

// The scope menu's face: the scope's icon and label and a downward arrow.
Rectangle {
    id: chip
    property int scope: 0
    readonly property var icons: ["done", "person", "public"]

    implicitWidth: Math.max(166, row.implicitWidth + 24)
    implicitHeight: 52
    radius: 18
    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.06)
    Behavior on implicitWidth { NumberAnimation { duration: 180 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icons[Math.max(0, Math.min(2, chip.scope))]
            size: 20
            color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
        }
        Text {
            objectName: "watch-rooms-scope-label"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(WatchRoomsLobbyLayout.scopeLabel(chip.scope))
            textFormat: Text.PlainText
            font.weight: Font.Black
            font.pixelSize: 15
            maximumLineCount: 2
            color: AppColors.dark ? "white" : "#14171f"
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "expand_more"
            size: 20
            color: AppColors.dark ? "white" : "#14171f"
        }
    }
}
