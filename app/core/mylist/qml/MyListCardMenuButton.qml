pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The round "Меню" button of a row or card: the favourite toggle (999), the
// six statuses and the removal (0).
AbstractButton {
    id: button
    objectName: "myListMenuButton"
    property bool pinned: false
    property bool pinsLoading: false
    // Over a card's poster: a dark disc with white dots reads on any picture.
    // In a row it stands on the row's own surface and takes the theme's inks.
    property bool overPoster: false
    readonly property bool lit: button.hovered || button.visualFocus
    readonly property var listPalette: MyListPalette.of(AppColors.dark, AppColors.primary)
    signal chosen(int value)

    // A control, so its press stays its own: the row or card under it does
    // not open the title as well.
    width: 36
    height: 36
    padding: 0
    Accessible.name: qsTr("Меню")

    background: Rectangle {
        radius: width / 2
        color: button.overPoster ? Qt.rgba(0, 0, 0, button.lit ? 0.45 : 0.28)
                                 : (button.lit ? button.listPalette.selectedFill : button.listPalette.unselectedFill)
        FocusRing { shown: button.visualFocus }
    }
    contentItem: AppIcon {
        name: "more_vert"
        size: 20
        color: button.overPoster ? "#FFFFFF" : button.listPalette.text
    }
    ToolTip.visible: button.hovered
    ToolTip.text: qsTr("Меню")
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    onClicked: menu.popup(button, 0, button.height)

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
                        color: button.listPalette.border
                    }
                    Text {
                        visible: !entry.modelData.separator
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: entry.text
                        opacity: entry.enabled ? 1 : 0.45
                        color: entry.modelData.destructive ? button.listPalette.danger : button.listPalette.text
                        font.pixelSize: 14
                    }
                }
                onTriggered: button.chosen(entry.modelData.value)
            }
        }
    }
}
