pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The five sort orders as menu items 48 high, each label in a 240-wide tile
// with rounded corners; the current one filled with the primary colour and
// drawn heavier. The screen's sort control and the root bar's toolbar both
// open it and decide what a choice does.
Menu {
    id: menu
    property int currentSort: 0
    // The item names start with it ("<prefix>0" … "<prefix>4").
    property string itemPrefix: "myListSortItem-"
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    signal chosen(int mode)

    // As wide as its 240-wide tiles and their margins.
    width: 256
    // The menus' ground, off the backdrop the palette's surface.
    background: MenuGround {
        menuPopup: menu
        implicitWidth: 256
        radius: 22
        plainColor: menu.palette.surface
        borderColor: menu.palette.border
    }
    Repeater {
        model: MyListViews.sortModeLabels()
        delegate: MenuItem {
            id: entry
            required property string modelData
            required property int index
            readonly property bool current: entry.index === menu.currentSort
            objectName: menu.itemPrefix + entry.index
            width: 256
            height: 48
            background: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: 240
                    height: parent.height - 4
                    radius: 18
                    color: entry.current ? AppColors.primary : "transparent"
                }
            }
            contentItem: Text {
                leftPadding: 8
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: entry.modelData
                elide: Text.ElideRight
                color: entry.current ? menu.palette.accentText : menu.palette.text
                font.weight: entry.current ? 800 : 600
            }
            onTriggered: menu.chosen(entry.index)
        }
    }
}
