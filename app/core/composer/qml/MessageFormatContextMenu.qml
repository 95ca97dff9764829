import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Composer

// The composer's format menu: a modal popup on the window's overlay over a
// transparent barrier, closed by a tap outside. The formatting panel sits on
// top, the field's selection items below. It never takes the focus, so the
// field keeps its focus and its selection.
Popup {
    id: menu
    required property MessageFormatContextMenuRouteState routeState

    modal: true
    dim: false
    focus: false
    padding: 0
    margins: -1
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    x: layout.x
    y: layout.y
    width: layout.outerWidth
    height: Math.min(panel.implicitHeight, layout.maxHeight)
    background: Item {}

    // Closes the menu while it is still shown.
    function closeWithRootNavigator() {
        if (menu.visible) menu.close()
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 90; easing.type: Easing.OutCubic }
    }

    onClosed: menu.routeState.routeClosed()

    MessageFormatContextMenuLayoutDelegate {
        id: layout
        overlay: menu.parent
        field: menu.routeState.field
        primaryAnchor: menu.routeState.primaryAnchor
        secondaryAnchor: menu.routeState.secondaryAnchor
        hasSecondaryAnchor: menu.routeState.hasSecondaryAnchor
        hasItems: menu.routeState.hasItems
        panelHeight: panel.implicitHeight
    }

    Connections {
        target: menu.routeState
        function onCloseRequested() { menu.closeWithRootNavigator() }
    }

    Item {
        id: panel
        objectName: "message-format-context-menu-panel"
        implicitWidth: layout.outerWidth
        implicitHeight: formatPanel.height + itemsHolder.height
        clip: true

        MessageFormatPanel {
            id: formatPanel
            field: menu.routeState.field
            cardWidth: layout.innerWidth
            maxHeight: layout.formatPanelMaxHeight
            closeCallback: () => menu.closeWithRootNavigator()
        }
        Item {
            id: itemsHolder
            y: formatPanel.height
            visible: menu.routeState.hasItems
            width: layout.outerWidth
            height: layout.itemsRowHeight

            MessageFormatContextMenuItemsRow {
                x: layout.inset
                width: layout.innerWidth
                compact: layout.compact
                routeState: menu.routeState
            }
        }
    }
}
