import QtQuick
import Quorvinel.Core.Ui

// The title's watch rooms tab: the rooms lobby when its area has registered
// it, else a plain stand-in.
Rectangle {
    id: tab
    objectName: "titleWatchRoomsTab"
    property var anime: null
    property url tabSource
    readonly property bool hasLobby: String(tab.tabSource).length > 0
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    Loader {
        id: lobby
        anchors.fill: parent
        // The lobby is made between frames (it is large, and its blurs bake
        // their shaders as they complete) and shows only once whole.
        asynchronous: true
        visible: lobby.status === Loader.Ready
        // The title goes in with the lobby, so its first load is for it, and
        // as a binding: the title's record may come while the lobby is made,
        // and a value handed over once it stood did not reach the lobby's
        // own bindings, which kept the record it was made with.
        Component.onCompleted: {
            if (tab.hasLobby)
                lobby.setSource(tab.tabSource, {"anime": Qt.binding(() => tab.anime)});
        }
    }
    Text {
        anchors.centerIn: parent
        visible: !tab.hasLobby
        text: qsTr("Комнаты")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 16
    }
}
