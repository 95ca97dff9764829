import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts
import Quorvinel.Social.Comments

// Reporting a comment: its text, a reason (insult first) and a short note.
Dialog {
    id: dialog
    objectName: "commentReportDialog"
    property string commentText
    // The content's width as the opener picks it (Popup's own contentWidth
    // is final and cannot be redeclared).
    property real bodyWidth: 560
    property string reason: "insult"
    signal done(var result)
    title: qsTr("Пожаловаться на комментарий")
    modal: true
    anchors.centerIn: parent
    width: dialog.bodyWidth + leftPadding + rightPadding
    ScrollView {
        width: dialog.bodyWidth
        implicitHeight: Math.min(column.implicitHeight, (dialog.parent ? dialog.parent.height : 600) - 200)
        contentWidth: dialog.bodyWidth
        Column {
            id: column
            width: dialog.bodyWidth
            spacing: 0
            Text {
                width: parent.width
                text: dialog.commentText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
            Item { width: 1; height: 14 }
            ReportReasonPicker {
                objectName: "commentReportReasons"
                width: parent.width
                options: CommentRules.reportReasons()
                selectedValue: dialog.reason
                onSelected: value => dialog.reason = value
            }
            Item { width: 1; height: 10 }
            Text {
                text: qsTr("Комментарий к жалобе")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
            // Up to three lines tall; a longer note scrolls inside. The text
            // lays its lines out on whole pixels.
            ScrollView {
                id: noteBox
                objectName: "commentReportNoteBox"
                width: parent.width
                height: Math.min(note.implicitHeight, note.topPadding + note.bottomPadding + 3 * Math.ceil(noteMetrics.lineSpacing))
                AppTextArea {
                    id: note
                    objectName: "commentReportNote"
                    placeholderText: qsTr("Можно кратко объяснить проблему...")
                    wrapMode: TextArea.Wrap
                    onTextChanged: if (note.length > CommentRules.reportNoteMaxLength()) note.remove(CommentRules.reportNoteMaxLength(), note.length)
                }
            }
            FontMetrics {
                id: noteMetrics
                font: note.font
            }
            Text {
                anchors.right: parent.right
                text: note.length + " / " + CommentRules.reportNoteMaxLength()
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
            objectName: "commentReportSend"
            highlighted: true
            icon.name: "outlined_flag"
            icon.width: 18
            icon.height: 18
            text: qsTr("Отправить")
            onClicked: dialog.accept()
        }
        Button {
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.reject()
        }
    }
    // The note's scroller starts shifted by the field's padding until the
    // field takes the focus; it starts at its origin instead.
    onOpened: {
        const scroller = noteBox.contentItem as Flickable
        if (scroller) {
            scroller.contentX = 0
            scroller.contentY = 0
        }
    }
    onAccepted: dialog.done({ reason: dialog.reason, message: note.text.trim() })
    onRejected: dialog.done(undefined)
}
