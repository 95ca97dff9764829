import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms.Lobby

// "Все", the scope menu and the rooms' settings button.
Rectangle {
    id: bar
    objectName: "watch-rooms-scope-bar"
    property int scope: 0
    signal scopeChosen(int scope)
    signal settingsRequested()

    // The tab's blurred backdrop behind the card (none: a plain card).
    property StillBlur frost: null

    implicitHeight: layout.implicitHeight + 16
    radius: 24
    color: AppColors.dark ? Qt.rgba(0.09, 0.1, 0.14, 0.72) : Qt.rgba(1, 1, 1, 0.78)
    border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.07)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            radius: 18
            color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Rectangle {
                    width: 34
                    height: 34
                    radius: 17
                    color: AppColors.dark ? Qt.rgba(0.42, 0.7, 1, 0.18) : Qt.rgba(0.16, 0.43, 0.86, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "filter_list"
                        size: 18
                        color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Все")
                    font.weight: Font.Black
                    font.pixelSize: 16
                    maximumLineCount: 2
                    color: AppColors.dark ? "white" : "#14171f"
                }
            }
        }
        WatchRoomsScopeChip {
            id: face
            objectName: "watch-rooms-scope-menu-button"
            scope: bar.scope
            ToolTip.visible: faceHover.hovered
            ToolTip.text: qsTr("Фильтр")
            HoverHandler { id: faceHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: scopeMenu.popup(face, 0, face.height + 8) }
        }
        LobbyIconButton {
            objectName: "watch-rooms-settings-button"
            icon: "more_vert"
            tooltip: qsTr("Настройки комнат")
            onActivated: bar.settingsRequested()
        }
    }

    Menu {
        id: scopeMenu
        objectName: "watch-rooms-scope-menu"
        ScopeEntry { scope: 0; currentScope: bar.scope; onTriggered: bar.scopeChosen(0) }
        ScopeEntry { scope: 1; currentScope: bar.scope; onTriggered: bar.scopeChosen(1) }
        ScopeEntry { scope: 2; currentScope: bar.scope; onTriggered: bar.scopeChosen(2) }
    }

    component ScopeEntry: MenuItem {
        id: entry
        property int scope: 0
        property int currentScope: 0
        objectName: "watch-rooms-scope-entry-" + scope
        height: 48
        contentItem: WatchRoomsScopeMenuRow {
            scope: entry.scope
            selected: entry.scope === entry.currentScope
        }
    }

    FrostGround {
        objectName: "watch-rooms-frost"
        z: -1
        anchors.fill: parent
        blur: bar.frost
        radius: bar.radius
    }
}
