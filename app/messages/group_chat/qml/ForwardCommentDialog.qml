import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The comment sent with a forwarded message: the trimmed text (possibly
// empty) on "Отправить", nothing on "Отмена" or a tap outside.
Dialog {
    id: dialog
    objectName: "forwardCommentDialog"

    property bool answered: false
    signal finished(var comment)

    function answer(value) {
        dialog.answered = true
        dialog.close()
        dialog.finished(value)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    modal: true
    title: qsTr("Переслать сообщение")
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        field.text = ""
        dialog.answered = false
    }
    onOpened: field.forceActiveFocus()
    onClosed: if (!dialog.answered) dialog.finished(null)

    // Up to four lines tall (laid-out lines take whole pixels); a longer
    // comment scrolls inside.
    ScrollView {
        objectName: "forwardCommentBox"
        width: parent.width
        height: Math.min(field.implicitHeight, 4 * Math.ceil(fieldMetrics.lineSpacing) + field.topPadding + field.bottomPadding)
        AppTextArea {
            id: field
            objectName: "forwardCommentField"
            radius: 4
            wrapMode: TextEdit.Wrap
            placeholderText: qsTr("Добавить комментарий (необязательно)…")
        }
    }
    FontMetrics {
        id: fieldMetrics
        font: field.font
    }

    footer: Row {
        spacing: 8
        padding: 12
        layoutDirection: Qt.RightToLeft
        Button {
            objectName: "forwardCommentSend"
            highlighted: true
            text: qsTr("Отправить")
            onClicked: dialog.answer(field.text.trim())
        }
        Button {
            objectName: "forwardCommentCancel"
            flat: true
            text: qsTr("Отмена")
            onClicked: dialog.answer(null)
        }
    }
}
