pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The round "Меню" button of a row or card: the favourite toggle (999), the
// six statuses and the removal (0).
Item {
    id: button
    property bool pinned: false
    property bool pinsLoading: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    signal chosen(int value)

    width: 36
    height: 36

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: tap.hovered ? button.palette.selectedFill : Qt.rgba(0, 0, 0, 0.28)
        AppIcon {
            anchors.centerIn: parent
            name: "more_vert"
            size: 20
            color: "#FFFFFF"
        }
    }
    ToolTip.visible: tap.hovered
    ToolTip.text: qsTr("Меню")
    HoverHandler {
        id: tap
    }
    TapHandler {
        onTapped: menu.popup(button, 0, button.height)
    }

    Menu {
        id: menu
        objectName: "myListCardMenu"
        Repeater {
            model: MyListViews.menuEntries(button.pinned)
            delegate: MenuItem {
                id: entry
                required property var modelData
                objectName: "myListMenuItem-" + entry.modelData.value
                height: entry.modelData.separator ? 9 : 48
                enabled: !entry.modelData.separator && !(entry.modelData.value === 999 && button.pinsLoading)
                text: entry.modelData.label
                contentItem: Item {
                    implicitHeight: entry.modelData.separator ? 9 : 48
                    Rectangle {
                        visible: entry.modelData.separator
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: button.palette.border
                    }
                    Text {
                        visible: !entry.modelData.separator
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.text
                        opacity: entry.enabled ? 1 : 0.45
                        color: entry.modelData.destructive ? button.palette.danger : button.palette.text
                        font.pixelSize: 14
                    }
                }
                onTriggered: button.chosen(entry.modelData.value)
            }
        }
    }
}
