import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The search dialog of the remote: a field and "Найти", "Очистить", "Назад".
// Closing with "Найти" (or the field's submit) hands back the trimmed text.
Popup {
    id: dialog
    property string initialText
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    // Emitted once: with a text for "Найти", without one for every other close.
    signal finished(bool hasText, string text)
    property bool answered: false

    objectName: "myListTvSearchDialog"
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: Math.min(920, (dialog.parent ? dialog.parent.width : 920) - 64)
    x: dialog.parent ? (dialog.parent.width - width) / 2 : 32
    y: dialog.parent ? Math.max(32, (dialog.parent.height - height) / 2) : 32
    padding: 28
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
    background: Rectangle {
        radius: 24
        color: dialog.palette.surface
        border.width: 1
        border.color: dialog.palette.border
    }

    function finish(hasText: bool, text: string) {
        if (dialog.answered) return
        dialog.answered = true
        dialog.finished(hasText, text)
        dialog.close()
    }
    onClosed: dialog.finish(false, "")
    onOpened: {
        field.text = dialog.initialText
        field.cursorPosition = field.text.length
        dialog.refocusField()
    }
    function refocusField() {
        if (field.enabled && field.visible && !field.activeFocus) field.forceActiveFocus()
    }

    Column {
        width: dialog.availableWidth
        spacing: 18
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true
                dialog.finish(false, "")
            } else if (event.key === Qt.Key_Up) {
                event.accepted = true
                if (!field.activeFocus) dialog.refocusField()
            } else if (event.key === Qt.Key_Down) {
                event.accepted = true
                if (field.activeFocus && apply.enabled) apply.forceActiveFocus()
            }
        }
        Text {
            textFormat: Text.PlainText
            text: qsTr("Поиск по тайтлам в списке")
            color: dialog.palette.text
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        TextField {
            id: field
            objectName: "tvMyListSearchField"
            width: parent.width
            placeholderText: qsTr("Название тайтла")
            leftPadding: 40
            color: dialog.palette.text
            onAccepted: dialog.finish(true, field.text.trim())
            TapHandler {
                onTapped: dialog.refocusField()
            }
            AppIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: dialog.palette.mutedText
            }
        }
        Flow {
            width: parent.width
            spacing: 12
            TvActionButton {
                id: apply
                objectName: "tvMyListSearchApply"
                text: qsTr("Найти")
                iconName: "search"
                KeyNavigation.right: clear
                onClicked: dialog.finish(true, field.text.trim())
            }
            TvActionButton {
                id: clear
                objectName: "tvMyListSearchClear"
                text: qsTr("Очистить")
                iconName: "clear"
                KeyNavigation.left: apply
                KeyNavigation.right: back
                onClicked: {
                    field.text = ""
                    dialog.refocusField()
                }
            }
            TvActionButton {
                id: back
                objectName: "tvMyListSearchClose"
                text: qsTr("Назад")
                iconName: "arrow_back"
                KeyNavigation.left: clear
                onClicked: dialog.finish(false, "")
            }
        }
    }
}
