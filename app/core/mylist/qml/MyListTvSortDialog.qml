pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The sort dialog of the remote: one button per sort mode, the current one
// focused first.
Popup {
    id: dialog
    property int currentSort: 0
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    // mode is -1 when closed without a choice.
    signal finished(int mode)
    property bool answered: false

    objectName: "myListTvSortDialog"
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.min(760, (dialog.parent ? dialog.parent.width : 760) - 64)
    x: dialog.parent ? (dialog.parent.width - width) / 2 : 32
    y: dialog.parent ? Math.max(32, (dialog.parent.height - height) / 2) : 32
    padding: 24
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
    background: Rectangle {
        radius: 24
        color: dialog.palette.surface
        border.width: 1
        border.color: dialog.palette.border
    }

    function finish(mode: int) {
        if (dialog.answered) return
        dialog.answered = true
        dialog.finished(mode)
        dialog.close()
    }
    onClosed: dialog.finish(-1)
    onOpened: {
        const first = buttons.itemAt(dialog.currentSort)
        if (first) first.forceActiveFocus()
    }

    Column {
        width: dialog.availableWidth
        spacing: 10
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true
                dialog.finish(-1)
            }
        }
        Text {
            textFormat: Text.PlainText
            text: qsTr("Сортировка")
            color: dialog.palette.text
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Repeater {
            id: buttons
            model: MyListViews.sortModeLabels()
            delegate: Rectangle {
                id: option
                required property string modelData
                required property int index
                readonly property bool current: option.index === dialog.currentSort
                objectName: "tvMyListSortOption-" + option.index
                width: parent.width
                height: 52
                radius: 16
                activeFocusOnTab: true
                scale: option.activeFocus ? 1.03 : 1
                color: option.current ? dialog.palette.selectedFill : dialog.palette.unselectedFill
                border.width: option.activeFocus ? 2 : 1
                border.color: option.activeFocus || option.current ? dialog.palette.accent : dialog.palette.border
                KeyNavigation.up: buttons.itemAt(option.index - 1)
                KeyNavigation.down: buttons.itemAt(option.index + 1)
                Keys.onReturnPressed: dialog.finish(option.index)
                Keys.onEnterPressed: dialog.finish(option.index)
                TapHandler {
                    onTapped: dialog.finish(option.index)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 18
                    textFormat: Text.PlainText
                    text: option.modelData
                    color: option.current ? dialog.palette.selectedText : dialog.palette.text
                    font.pixelSize: 16
                    font.weight: option.current ? Font.Bold : Font.Normal
                }
            }
        }
    }
}
