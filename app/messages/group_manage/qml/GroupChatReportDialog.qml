import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts

// "Пожаловаться на беседу": the chat's title, the eight reasons (insult
// first, two columns once there is room) and a comment of at most 700
// characters. "Отправить" answers {reason, message}; "Отмена", Escape or a
// tap outside answer nothing.
Dialog {
    id: dialog
    objectName: "groupChatReportDialog"
    property string chatTitle
    // [{value, label}] in their order.
    property var reasons: []
    property string reason: "insult"
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (dialog.answered) return;
        dialog.answered = true;
        dialog.done(value);
        dialog.close();
    }

    title: qsTr("Пожаловаться на беседу")
    modal: true
    width: DialogMetrics.adaptiveWidth(dialog.parent ? dialog.parent.width : 0) + dialog.leftPadding + dialog.rightPadding
    height: Math.min(dialog.implicitHeight, dialog.parent ? dialog.parent.height - 32 : 600)
    x: dialog.parent ? (dialog.parent.width - dialog.width) / 2 : 0
    y: dialog.parent ? (dialog.parent.height - dialog.height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: comment.forceActiveFocus()
    onClosed: dialog.answer(null)

    ScrollView {
        id: scroller
        anchors.fill: parent
        implicitHeight: content.implicitHeight
        contentWidth: availableWidth
        clip: true
        Column {
            id: content
            width: scroller.availableWidth
            spacing: 0
            Text {
                objectName: "groupChatReportTitle"
                width: parent.width
                text: dialog.chatTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: 15
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
            Item { width: 1; height: 14 }
            ReportReasonPicker {
                objectName: "groupChatReportReasons"
                width: parent.width
                options: dialog.reasons
                selectedValue: dialog.reason
                onSelected: value => dialog.reason = value
            }
            Item { width: 1; height: 12 }
            Text {
                text: qsTr("Комментарий к жалобе")
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
            AppTextArea {
                id: comment
                objectName: "groupChatReportComment"
                width: parent.width
                height: Math.min(implicitHeight, comment.font.pixelSize * 4.6 + topPadding + bottomPadding)
                placeholderText: qsTr("Можно кратко объяснить проблему...")
                wrapMode: TextArea.Wrap
                selectByMouse: true
                onTextChanged: if (comment.length > 700) comment.remove(700, comment.length)
            }
            Text {
                anchors.right: parent.right
                text: comment.length + " / 700"
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            id: sendButton
            objectName: "groupChatReportSend"
            text: qsTr("Отправить")
            background: Rectangle {
                implicitHeight: 36
                implicitWidth: 120
                radius: 18
                color: sendButton.down ? Qt.darker(AppColors.primary, 1.15) : AppColors.primary
            }
            contentItem: Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "flag"
                    size: 18
                    color: AppColors.primaryForeground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sendButton.text
                    textFormat: Text.PlainText
                    font: sendButton.font
                    color: AppColors.primaryForeground
                }
            }
            onClicked: dialog.answer({ "reason": dialog.reason, "message": comment.text.trim() })
        }
        Button {
            objectName: "groupChatReportCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.answer(null)
        }
    }
}
