pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Messages.Shared

// A conversation's message menus: the panel beside an anchor and the sheet
// from the bottom edge, each made in `host` when first asked for (most
// visits open neither, and made with the screen they held its opening
// step). A pick comes back with the message its menu was opened for.
QtObject {
    id: menus

    required property Item host
    // The screen's own name for its sheet.
    property string sheetName: "messageActionSheet"

    signal chosen(double messageId, string choice)

    component MessagePanel: MessageMenuPopup {
        property double messageId: 0
    }
    component MessageSheet: MessageActionSheet {
        property double messageId: 0
    }
    property MessagePanel panel: null
    property MessageSheet sheet: null

    // `anchor`: a rectangle in the window's coordinates.
    function openPanel(messageId, entries, currentReaction, anchor) {
        if (!menus.panel)
            menus.panel = menus.panelComponent.createObject(menus.host)
        menus.panel.messageId = messageId
        menus.panel.entries = entries
        menus.panel.currentReaction = currentReaction
        menus.panel.openAt(anchor)
    }
    function openSheet(messageId, entries, currentReaction) {
        if (!menus.sheet)
            menus.sheet = menus.sheetComponent.createObject(menus.host, {objectName: menus.sheetName})
        menus.sheet.messageId = messageId
        menus.sheet.entries = entries
        menus.sheet.currentReaction = currentReaction
        menus.sheet.open()
    }

    property Component panelComponent: Component {
        MessagePanel {
            id: madePanel
            onChosen: (choice) => menus.chosen(madePanel.messageId, choice)
        }
    }
    property Component sheetComponent: Component {
        MessageSheet {
            id: madeSheet
            onChosen: (choice) => menus.chosen(madeSheet.messageId, choice)
        }
    }
}
