pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The three layout modes as menu items, 270 wide: the icon, the title over
// the subtitle, and on the current mode a tick and the selected look.
// Choosing one sets the app-wide mode. The screen's control and the root
// bar's toolbar both open it.
Menu {
    id: menu
    // The item names start with it ("<prefix>list", "<prefix>grid2", …).
    property string itemPrefix: "myListLayoutItem-"
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property string mode: MyListViews.normalizeLayoutMode(AppSettings.myListLayoutMode)

    // As wide as its 270-wide tiles, which would otherwise run past its edge.
    width: 270
    Repeater {
        model: MyListViews.layoutModes()
        delegate: MenuItem {
            id: entry
            required property var modelData
            readonly property bool current: entry.modelData.value === menu.mode
            objectName: menu.itemPrefix + entry.modelData.value
            width: 270
            height: 48
            background: Rectangle {
                color: entry.current ? menu.palette.selectedFill : "transparent"
            }
            contentItem: Row {
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon
                    size: 20
                    color: entry.current ? menu.palette.selectedText : menu.palette.text
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 270 - 80
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: entry.modelData.title
                        elide: Text.ElideRight
                        color: entry.current ? menu.palette.selectedText : menu.palette.text
                        font.weight: entry.current ? Font.Bold : Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: entry.modelData.subtitle
                        elide: Text.ElideRight
                        color: menu.palette.mutedText
                        font.pixelSize: 11
                    }
                }
                AppIcon {
                    objectName: "myListLayoutItemTick"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.current
                    name: "check"
                    size: 18
                    color: menu.palette.selectedText
                }
            }
            onTriggered: AppSettings.myListLayoutMode = entry.modelData.value
        }
    }
}
