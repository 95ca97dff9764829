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
        delegate: MenuItem {
            required property var modelData
            required property int index
            text: qsTr(modelData.label)
            focusPolicy: Qt.NoFocus
            onTriggered: menu.menuModel.runOwnAction(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object as MenuItem)
        onObjectRemoved: (index, object) => menu.removeItem(object as MenuItem)
    }
}
