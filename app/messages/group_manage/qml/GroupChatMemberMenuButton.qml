pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The actions button at the end of a member row: a menu of the entries the
// viewer may use on this member ({code, label} in their order).
ToolButton {
    id: button
    property var actions: []
    signal chosen(string code)
    // While the menu is open the screen holds its silent refresh, so the
    // rows are not rebuilt under it.
    signal menuShown(bool shown)
    property bool counted: false
    function count(shown) {
        if (button.counted === shown) return;
        button.counted = shown;
        button.menuShown(shown);
    }
    Component.onDestruction: button.count(false)

    width: 40
    height: 40
    contentItem: AppIcon {
        name: "more_vert"
        size: 22
        color: AppColors.surfaceForeground
    }
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Действия")
    Accessible.name: qsTr("Действия")
    onClicked: menu.popup(button, 0, button.height)
    Keys.onReturnPressed: menu.popup(button, 0, button.height)

    Menu {
        id: menu
        objectName: "groupChatMemberMenu"
        onAboutToShow: button.count(true)
        onClosed: button.count(false)
        Repeater {
            model: button.actions
            delegate: MenuItem {
                id: entry
                required property var modelData
                objectName: "groupChatMemberMenuItem_" + entry.modelData.code
                height: 48
                text: entry.modelData.label
                leftPadding: 16
                rightPadding: 16
                contentItem: Text {
                    text: entry.text
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    color: entry.modelData.code === "block" || entry.modelData.code === "kick"
                           ? AppColors.error : AppColors.surfaceForeground
                    font.pixelSize: 14
                }
                onTriggered: button.chosen(entry.modelData.code)
            }
        }
    }
}
