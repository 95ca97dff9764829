import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The TV home's search keyboard: a field and "Найти", "Очистить", "Назад".
// "Найти" and the field's submit answer the trimmed text; Escape, Back and
// "Назад" answer nothing.
Popup {
    id: dialog
    objectName: "tvSearchDialog"
    property string query: ""
    property bool answered: false
    signal done(var result)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(940, (dialog.parent ? dialog.parent.width : 1004) - 64)
    x: dialog.parent ? (dialog.parent.width - width) / 2 : 32
    y: dialog.parent ? Math.max(32, (dialog.parent.height - height) / 2) : 32
    padding: 28
    background: Rectangle {
        radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
        color: AppColors.dialog
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    function finish(result) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.done(result);
        dialog.close();
    }
    onClosed: dialog.finish(undefined)
    onOpened: {
        field.text = dialog.query;
        field.cursorPosition = field.text.length;
        dialog.refocusField();
    }
    function refocusField() {
        if (dialog.visible && field.enabled && !field.activeFocus)
            field.forceActiveFocus();
    }

    FocusScope {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        width: dialog.availableWidth
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true;
                dialog.finish(undefined);
            } else if (event.key === Qt.Key_Down && field.activeFocus) {
                event.accepted = true;
                apply.forceActiveFocus();
            } else if (event.key === Qt.Key_Up && !field.activeFocus) {
                event.accepted = true;
                dialog.refocusField();
            }
        }
        Column {
            id: content
            width: parent.width
            Text {
                text: qsTr("Поиск по каталогу")
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 20)
                font.weight: Font.Black
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Стрелка вниз переводит фокус с клавиатуры на TV-кнопки.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            }
            Item { width: 1; height: 18 }
            TextField {
                id: field
                objectName: "tvSearchField"
                width: parent.width
                placeholderText: qsTr("Название тайтла")
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                padding: 20
                leftPadding: 52
                focus: true
                inputMethodHints: Qt.ImhNoPredictiveText
                onAccepted: dialog.finish(field.text.trim())
                TapHandler {
                    onTapped: dialog.refocusField()
                }
                AppIcon {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 22
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Item { width: 1; height: 20 }
            Flow {
                width: parent.width
                spacing: 12
                TvActionButton {
                    id: apply
                    objectName: "tvSearchApply"
                    text: qsTr("Найти")
                    filled: true
                    iconName: "search"
                    KeyNavigation.right: clear
                    onClicked: dialog.finish(field.text.trim())
                }
                TvActionButton {
                    id: clear
                    objectName: "tvSearchClear"
                    text: qsTr("Очистить")
                    iconName: "clear"
                    flat: true
                    KeyNavigation.left: apply
                    KeyNavigation.right: back
                    onClicked: {
                        field.text = "";
                        dialog.refocusField();
                    }
                }
                TvActionButton {
                    id: back
                    objectName: "tvSearchClose"
                    text: qsTr("Назад")
                    iconName: "arrow_back"
                    flat: true
                    KeyNavigation.left: clear
                    onClicked: dialog.finish(undefined)
                }
            }
        }
    }
}
