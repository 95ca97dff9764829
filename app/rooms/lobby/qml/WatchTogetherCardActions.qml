import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Обновить" and "Создать" side by side, 11 to 10.
Item {
    id: actions
    property bool refreshing: false
    property bool canCreate: false
    property bool compact: false
    property bool tiny: false
    signal refreshRequested()
    signal createRequested()

    readonly property real gap: tiny ? 6 : (compact ? 8 : 10)
    implicitHeight: tiny ? 36 : (compact ? 38 : 44)
    implicitWidth: 260

    Button {
        id: refreshButton
        objectName: "watch-together-refresh"
        x: 0
        width: (actions.width - actions.gap) * 11 / 21
        height: actions.height
        enabled: !actions.refreshing
        flat: true
        onClicked: actions.refreshRequested()
        background: Rectangle {
            radius: 14
            color: "transparent"
            border.width: 1.4
            border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(0, 0, 0, 0.25)
        }
        contentItem: Row {
            spacing: 6
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                AppIcon {
                    anchors.centerIn: parent
                    visible: !actions.refreshing
                    name: "refresh"
                    size: 18
                    color: AppColors.dark ? "white" : "#1c1f26"
                }
                BusyIndicator {
                    objectName: "watch-together-refresh-spinner"
                    anchors.fill: parent
                    visible: actions.refreshing
                    running: visible
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Обновить")
                font.bold: true
                font.pixelSize: actions.tiny ? 12 : 14
                color: AppColors.dark ? "white" : "#1c1f26"
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    Button {
        objectName: "watch-together-create"
        x: refreshButton.width + actions.gap
        width: actions.width - x
        height: actions.height
        enabled: actions.canCreate
        onClicked: actions.createRequested()
        background: Rectangle {
            radius: 14
            opacity: parent.enabled ? 1 : 0.4
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#4a90ff" }
                GradientStop { position: 1; color: "#7b5cff" }
            }
        }
        contentItem: Row {
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 18
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Создать")
                font.bold: true
                font.pixelSize: actions.tiny ? 12 : 14
                color: "white"
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
