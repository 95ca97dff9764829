import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts
import Quorvinel.Messages

// "Пожаловаться на пользователя": the peer's name, the eight reasons
// (insult first) and a comment of at most 700 characters. Made when first
// asked for; destroys itself once closed.
Dialog {
    id: dialog
    objectName: "pmReportDialog"

    required property PmDialogScreenState dialogState
    property string reason: "insult"

    title: qsTr("Пожаловаться на пользователя")
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: DialogMetrics.adaptiveWidth(dialog.parent ? dialog.parent.width : 0) + dialog.leftPadding + dialog.rightPadding
    onClosed: dialog.destroy()

    ScrollView {
        anchors.fill: parent
        implicitHeight: content.implicitHeight
        contentWidth: availableWidth
        Column {
            id: content
            width: parent.width
            spacing: 0
            Text {
                width: parent.width
                text: dialog.dialogState.peerName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Item { width: 1; height: 14 }
            ReportReasonPicker {
                width: parent.width
                options: dialog.dialogState.reportReasons()
                selectedValue: dialog.reason
                onSelected: value => dialog.reason = value
            }
            Item { width: 1; height: 10 }
            Text {
                text: qsTr("Комментарий к жалобе")
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
            // Up to three lines tall; a longer comment scrolls inside.
            ScrollView {
                objectName: "pmReportCommentBox"
                width: parent.width
                // Laid-out lines take whole pixels.
                height: Math.min(comment.implicitHeight, comment.topPadding + comment.bottomPadding + 3 * Math.ceil(commentMetrics.lineSpacing))
                AppTextArea {
                    id: comment
                    objectName: "pmReportComment"
                    radius: 4
                    placeholderText: qsTr("Можно кратко объяснить проблему...")
                    wrapMode: TextArea.Wrap
                    onTextChanged: if (comment.length > 700) comment.remove(700, comment.length)
                }
            }
            FontMetrics {
                id: commentMetrics
                font: comment.font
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
            objectName: "pmReportSend"
            text: qsTr("Отправить")
            background: Rectangle {
                implicitHeight: 36
                radius: 18
                color: AppColors.primary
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
            onClicked: {
                dialog.dialogState.answerReport(dialog.reason, comment.text.trim())
                dialog.close()
            }
        }
        Button {
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.close()
        }
    }
}
