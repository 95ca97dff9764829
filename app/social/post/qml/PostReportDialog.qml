import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts
import Quorvinel.Social.Post

// Reporting a post or a comment: a reason (insult first) and a short note.
Dialog {
    id: dialog
    objectName: "postReportDialog"
    property bool forComment: false
    property string reason: "insult"
    signal done(var result)
    title: dialog.forComment ? qsTr("Пожаловаться на комментарий") : qsTr("Пожаловаться на пост")
    modal: true
    anchors.centerIn: parent
    width: DialogMetrics.adaptiveWidth(dialog.parent ? dialog.parent.width : 0) + dialog.leftPadding + dialog.rightPadding
    Column {
        width: parent ? parent.width : 0
        spacing: 12
        Text {
            width: parent.width
            text: qsTr("Выберите причину жалобы. Она попадёт модераторам вместе с ID поста и, если нужно, ID комментария.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
        ReportReasonPicker {
            width: parent.width
            options: PostPageRules.reportReasons()
            selectedValue: dialog.reason
            onSelected: value => dialog.reason = value
        }
        Text {
            objectName: "postReportNoteLabel"
            text: qsTr("Комментарий к жалобе")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        // Up to three lines tall; a longer note scrolls inside.
        ScrollView {
            objectName: "postReportNoteBox"
            width: parent.width
            height: Math.min(note.implicitHeight, note.topPadding + note.bottomPadding + 3 * noteMetrics.lineSpacing)
            AppTextArea {
                id: note
                objectName: "postReportNote"
                placeholderText: qsTr("Можно кратко объяснить проблему...")
                wrapMode: TextArea.Wrap
                onTextChanged: if (note.length > PostPageRules.reportNoteMaxLength()) note.remove(PostPageRules.reportNoteMaxLength(), note.length)
            }
        }
        FontMetrics {
            id: noteMetrics
            font: note.font
        }
        Text {
            anchors.right: parent.right
            text: note.length + " / " + PostPageRules.reportNoteMaxLength()
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "postReportSend"
            icon.name: "outlined_flag"
            text: qsTr("Отправить")
            highlighted: true
            onClicked: dialog.accept()
        }
        Button {
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.reject()
        }
    }
    onAccepted: dialog.done({ reason: dialog.reason, note: note.text.trim() })
    onRejected: dialog.done(undefined)
}
