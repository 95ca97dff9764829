pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Автоудаление сообщений": 0, 1, 3 and 6 months, the current one marked;
// a row closes the dialog with its months, Escape or a tap outside with
// nothing.
Dialog {
    id: dialog
    objectName: "pmRetentionDialog"

    property int current: 0
    signal done(var result)
    property bool answered: false

    readonly property var options: [
        { months: 0, label: qsTr("Не удалять") },
        { months: 1, label: qsTr("Старше 1 месяца") },
        { months: 3, label: qsTr("Старше 3 месяцев") },
        { months: 6, label: qsTr("Старше 6 месяцев") }
    ]

    title: qsTr("Автоудаление сообщений")
    modal: true
    anchors.centerIn: parent
    width: Math.min(360, (parent ? parent.width : 360) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The keyboard starts on the current value; Up and Down move, Enter picks.
    function focusRow(index) {
        const row = optionRows.itemAt(Math.max(0, Math.min(optionRows.count - 1, index)))
        if (row) row.forceActiveFocus()
    }
    onOpened: dialog.focusRow(dialog.current === 1 ? 1 : dialog.current === 3 ? 2 : dialog.current === 6 ? 3 : 0)

    Column {
        Repeater {
            id: optionRows
            model: dialog.options
            delegate: ItemDelegate {
                id: option
                required property var modelData
                required property int index
                objectName: "pmRetention_" + option.modelData.months
                width: dialog.availableWidth
                height: 48
                contentItem: Row {
                    spacing: 12
                    RadioButton {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: option.modelData.months === dialog.current
                        focusPolicy: Qt.NoFocus
                        implicitWidth: 20
                        implicitHeight: 20
                        padding: 0
                        onClicked: option.clicked()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: AppColors.surfaceForeground
                    }
                }
                Keys.onReturnPressed: option.clicked()
                Keys.onEnterPressed: option.clicked()
                Keys.onDownPressed: dialog.focusRow(option.index + 1)
                Keys.onUpPressed: dialog.focusRow(option.index - 1)
                FocusRing { shown: option.activeFocus; anchors.margins: 0 }
                onClicked: {
                    dialog.answered = true
                    dialog.done(option.modelData.months)
                    dialog.close()
                }
            }
        }
    }
    onClosed: if (!dialog.answered) dialog.done(undefined)
}
