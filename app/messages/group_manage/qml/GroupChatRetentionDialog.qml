pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Автоудаление сообщений": one option per period (0, 1, 3, 6 months), the
// current one selected; choosing one answers it, "Отмена" answers nothing.
Dialog {
    id: dialog
    objectName: "groupChatRetentionDialog"
    property int currentMonths: 0
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (dialog.answered) return;
        dialog.answered = true;
        dialog.done(value);
        dialog.close();
    }

    title: qsTr("Автоудаление сообщений")
    modal: true
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        const order = [0, 1, 3, 6];
        let index = 0;
        for (let i = 0; i < order.length; ++i) if (order[i] === dialog.currentMonths) index = i;
        options.itemAt(index).forceActiveFocus();
    }
    onClosed: dialog.answer(null)

    Column {
        width: dialog.availableWidth
        spacing: 2
        Repeater {
            id: options
            model: [
                { months: 0, title: qsTr("Не удалять"), subtitle: qsTr("История хранится без ограничения срока") },
                { months: 1, title: qsTr("Старше 1 месяца"), subtitle: qsTr("Удалять сообщения у всех участников") },
                { months: 3, title: qsTr("Старше 3 месяцев"), subtitle: qsTr("Удалять сообщения у всех участников") },
                { months: 6, title: qsTr("Старше 6 месяцев"), subtitle: qsTr("Удалять сообщения у всех участников") }
            ]
            ItemDelegate {
                id: option
                required property var modelData
                objectName: "groupChatRetention" + option.modelData.months
                width: parent.width
                Keys.onReturnPressed: option.clicked()
                Keys.onEnterPressed: option.clicked()
                onClicked: dialog.answer(option.modelData.months)
                contentItem: Row {
                    spacing: 12
                    RadioButton {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: option.modelData.months === dialog.currentMonths
                        focusPolicy: Qt.NoFocus
                        onClicked: dialog.answer(option.modelData.months)
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: option.width - 72
                        Text {
                            width: parent.width
                            text: option.modelData.title
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                        }
                        Text {
                            width: parent.width
                            text: option.modelData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        Button {
            objectName: "groupChatRetentionCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.answer(null)
        }
    }
}
