import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The conversation toolbar: the mode's label or the search field, the
// search button and the sort menu.
Rectangle {
    id: bar
    required property MessagesHubScreenState hub
    readonly property bool expanded: bar.hub.messagesSearchOpen || bar.hub.messagesQuery !== ""
    // The six modes for the sort menu, each with its own pick.
    readonly property var sortEntries: bar.sortEntriesFor(bar.hub.dialogSort)
    function sortEntriesFor(current: int): var {
        const entries = [];
        for (let i = 0; i < 6; ++i) {
            const mode = i;
            entries.push({ label: bar.hub.sortMenuLabel(mode), current: current === mode,
                           pick: function() { bar.hub.setDialogSortIndex(mode) } });
        }
        return entries;
    }
    readonly property var sortIcons: ["filter_list", "arrow_downward", "arrow_upward", "mark_chat_unread",
                                      "mark_chat_read", "history"]

    implicitHeight: 52
    radius: 16
    color: AppColors.card
    border.width: bar.expanded ? 1.5 : 1
    border.color: bar.expanded ? Qt.alpha(AppColors.primary, 0.6) : AppColors.outlineVariant
    Behavior on border.width { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

    Row {
        objectName: "toolbar_label"
        visible: !bar.expanded
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Rectangle {
            width: 42
            height: 42
            radius: 21
            color: Qt.alpha(AppColors.primary, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: "tune"
                size: 20
                color: AppColors.primary
            }
        }
        Text {
            objectName: "toolbarLabelText"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.hub.toolbarLabel
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            width: bar.width - 160
        }
    }
    Rectangle {
        objectName: "toolbar_search"
        visible: bar.expanded
        opacity: bar.expanded ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.right: buttons.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        height: 44
        radius: 14
        color: AppColors.inputFill
        AppIcon {
            id: searchIcon
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: AppColors.surfaceForegroundVariant
        }
        TextField {
            id: field
            objectName: "messagesSearchField"
            anchors.left: searchIcon.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: qsTr("Поиск в сообщениях…")
            color: AppColors.surfaceForeground
            background: null
            inputMethodHints: Qt.ImhNoPredictiveText
            text: bar.hub.messagesSearchController.text
            onTextEdited: bar.hub.messagesSearchController.updateFromView(field.text, field.cursorPosition,
                                                                          field.selectionStart, field.selectionEnd)
            onActiveFocusChanged: bar.hub.onMessagesSearchFocusChanged(field.activeFocus)
        }
    }
    Connections {
        target: bar.hub
        function onMessagesSearchFocusRequested() { field.forceActiveFocus() }
        function onMessagesSearchFocusDropped() { field.focus = false }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        HubIconButton {
            objectName: bar.expanded ? "toolbar_clear_search" : "toolbar_open_search"
            glyph: bar.expanded ? (bar.hub.messagesQuery !== "" ? "clear" : "close") : "search"
            tip: bar.expanded ? (bar.hub.messagesQuery !== "" ? qsTr("Очистить") : qsTr("Скрыть поиск")) : qsTr("Поиск")
            onClicked: bar.expanded ? bar.hub.clearOrHideMessagesSearch() : bar.hub.openMessagesSearch()
        }
        HubIconButton {
            id: sortButton
            objectName: "toolbar_sort"
            glyph: bar.sortIcons[bar.hub.dialogSort] || "filter_list"
            tip: qsTr("Сортировка")
            onClicked: sortMenu.open()
            Menu {
                id: sortMenu
                objectName: "toolbarSortMenu"
                y: sortButton.height
                Repeater {
                    model: bar.sortEntries
                    MenuItem {
                        id: sortItem
                        required property var modelData
                        height: 48
                        text: sortItem.modelData.label
                        checkable: true
                        checked: sortItem.modelData.current
                        onTriggered: sortItem.modelData.pick()
                    }
                }
            }
        }
    }
}
