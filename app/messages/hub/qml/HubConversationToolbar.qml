pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The conversation toolbar: the mode's label or the search field, the
// search button and the sort menu.
HubSearchToolbar {
    id: bar
    required property MessagesHubScreenState hub
    // Made when first opened, with its entries: most visits never sort.
    property Menu sortMenu: null
    // The six modes for the sort menu, each with its own pick.
    function sortEntriesFor(current: int): var {
        const entries = [];
        for (let i = 0; i < 6; ++i) {
            const mode = i;
            entries.push({ label: bar.hub.sortMenuLabel(mode), icon: bar.sortIcons[mode], current: current === mode,
                           pick: function() { bar.hub.setDialogSortIndex(mode) } });
        }
        return entries;
    }
    readonly property var sortIcons: ["filter_list", "arrow_downward", "arrow_upward", "mark_chat_unread",
                                      "mark_chat_read", "history"]

    keyPrefix: "toolbar_"
    labelText: bar.hub.toolbarLabel
    labelIcon: "tune"
    placeholder: qsTr("Поиск в сообщениях…")
    fieldObjectName: "messagesSearchField"
    controller: bar.hub.messagesSearchController
    query: bar.hub.messagesQuery
    searchOpen: bar.hub.messagesSearchOpen
    onOpenSearch: bar.hub.openMessagesSearch()
    onClearOrHideSearch: bar.hub.clearOrHideMessagesSearch()
    onFieldFocusChanged: (hasFocus) => bar.hub.onMessagesSearchFocusChanged(hasFocus)

    Connections {
        target: bar.hub
        function onMessagesSearchFocusRequested() { bar.focusField() }
        function onMessagesSearchFocusDropped() { bar.dropFieldFocus() }
    }

    HubIconButton {
        id: sortButton
        objectName: "toolbar_sort"
        glyph: bar.sortIcons[bar.hub.dialogSort] || "filter_list"
        tip: qsTr("Сортировка")
        onClicked: {
            if (!bar.sortMenu)
                bar.sortMenu = sortMenuComponent.createObject(sortButton) as Menu;
            bar.sortMenu.open();
        }
        Component {
            id: sortMenuComponent
            Menu {
                objectName: "toolbarSortMenu"
                y: sortButton.height
                Repeater {
                    model: bar.sortEntriesFor(bar.hub.dialogSort)
                    MenuItem {
                        id: sortItem
                        required property var modelData
                        required property int index
                        objectName: "toolbarSortEntry_" + sortItem.index
                        height: 48
                        icon.name: sortItem.modelData.icon
                        text: sortItem.modelData.label
                        checkable: true
                        checked: sortItem.modelData.current
                        // Picked after the menu closes: the pick makes the
                        // entries anew, this one with them, and the menu
                        // stayed open without the item that asked it to close.
                        onTriggered: Qt.callLater(sortItem.modelData.pick)
                    }
                }
            }
        }
    }
}
