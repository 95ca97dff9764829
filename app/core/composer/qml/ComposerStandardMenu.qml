pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Composer

// The standard selection menu of a composer that offers no formatting: the
// field's own items, as the field gives them.
Menu {
    id: menu
    required property ComposerMenuItemsModel menuModel

    Instantiator {
        model: menu.menuModel.items
        MenuItem {
            id: entry
            required property var modelData
            text: qsTr(entry.modelData.label)
        }
        onObjectAdded: (index, object) => {
            const entry = object as MenuItem
            entry.triggered.connect(() => menu.menuModel.runOwnAction(index))
            menu.insertItem(index, entry)
        }
        onObjectRemoved: (index, object) => menu.removeItem(object as MenuItem)
    }
}
