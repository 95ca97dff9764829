pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// "Заблокировать {name}" as a bottom sheet: the check box for deleting the
// member's messages (off every time it opens), four lengths and "Навсегда".
// A choice answers {label, seconds | permanent, delete_messages}; Escape or
// a tap outside answer nothing.
Dialog {
    id: sheet
    objectName: "groupChatMemberBlockSheet"
    property string userName
    property bool deleteMessages: false
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (sheet.answered) return;
        sheet.answered = true;
        sheet.done(value);
        sheet.close();
    }
    function choose(option) {
        const result = option.permanent
            ? { "permanent": true, "label": "навсегда", "delete_messages": sheet.deleteMessages }
            : { "label": option.label, "seconds": option.seconds, "delete_messages": sheet.deleteMessages };
        sheet.answer(result);
    }
    readonly property var options: [
        { "title": qsTr("На 1 час"), "label": "1 час", "seconds": 3600, "icon": "schedule" },
        { "title": qsTr("На 12 часов"), "label": "12 часов", "seconds": 43200, "icon": "schedule" },
        { "title": qsTr("На 1 день"), "label": "1 день", "seconds": 86400, "icon": "today" },
        { "title": qsTr("На 1 месяц"), "label": "1 месяц", "seconds": 2592000, "icon": "calendar_month" },
        { "title": qsTr("Навсегда"), "permanent": true, "icon": "shield" }
    ]

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 12
    bottomPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: sheet.deleteMessages = false
    onOpened: deleteBox.forceActiveFocus()
    onClosed: sheet.answer(null)
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified
    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    Column {
        width: sheet.availableWidth

        Row {
            x: 16
            spacing: 12
            height: 64
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "block"
                size: 26
                color: AppColors.error
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: sheet.availableWidth - 70
                Text {
                    objectName: "groupChatMemberBlockTitle"
                    width: parent.width
                    text: AppTexts.fill(qsTr("Заблокировать {name}"), { "name": sheet.userName })
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: qsTr("Пользователь не сможет писать в беседе указанное время")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
        CheckBox {
            id: deleteBox
            objectName: "groupChatMemberBlockDeleteMessages"
            x: 8
            text: qsTr("Удалить все сообщения пользователя")
            checked: sheet.deleteMessages
            onToggled: sheet.deleteMessages = deleteBox.checked
        }
        Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        Repeater {
            model: sheet.options
            delegate: ItemDelegate {
                id: option
                required property var modelData
                required property int index
                objectName: "groupChatMemberBlockOption_" + option.index
                width: sheet.availableWidth
                height: option.modelData.permanent ? 60 : 46
                Keys.onReturnPressed: sheet.choose(option.modelData)
                Keys.onEnterPressed: sheet.choose(option.modelData)
                contentItem: Row {
                    spacing: 14
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: option.modelData.icon
                        size: 20
                        color: option.modelData.permanent ? AppColors.error : AppColors.surfaceForeground
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: option.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: option.modelData.permanent ? AppColors.error : AppColors.surfaceForeground
                        }
                        Text {
                            visible: option.modelData.permanent === true
                            text: qsTr("Пользователь будет исключён из беседы и не сможет войти снова")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                onClicked: sheet.choose(option.modelData)
            }
        }
    }
}
