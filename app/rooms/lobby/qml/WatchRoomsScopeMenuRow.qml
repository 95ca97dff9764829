import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms.Lobby

// One scope in the scope menu; the selected one tinted, heavier and ticked.
Rectangle {
    id: row
    property int scope: 0
    property bool selected: false
    readonly property var icons: ["done", "person", "public"]

    implicitHeight: 44
    implicitWidth: 220
    radius: 12
    color: selected ? (AppColors.dark ? Qt.rgba(0.42, 0.7, 1, 0.16) : Qt.rgba(0.16, 0.43, 0.86, 0.1)) : "transparent"
    Behavior on color { ColorAnimation { duration: 160 } }

    AppIcon {
        id: glyph
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: row.icons[Math.max(0, Math.min(2, row.scope))]
        size: 20
        color: row.selected ? (AppColors.dark ? "#9fd3ff" : "#2a6fdb") : (AppColors.dark ? "white" : "#14171f")
    }
    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 10
        anchors.right: tick.left
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(WatchRoomsLobbyLayout.scopeLabel(row.scope))
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.weight: row.selected ? Font.Black : Font.Bold
        font.pixelSize: 15
        color: AppColors.dark ? "white" : "#14171f"
    }
    AppIcon {
        id: tick
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.selected
        name: "check"
        size: 20
        color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
    }
}
