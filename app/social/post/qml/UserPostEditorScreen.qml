pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Composer
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// The post editor page: a new post, or an edit of one of the user's own.
Rectangle {
    id: page
    objectName: "userPostEditorScreen"
    // A UserPost to edit; unset for a new post.
    property var post
    readonly property UserPostEditorState editorState: editor
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    UserPostEditorState {
        id: editor
        view: page
        onFinished: {
            const stack = page.StackView.view;
            if (stack)
                stack.pop();
        }
    }
    Component.onCompleted: {
        if (page.post)
            editor.post = page.post;
        else
            editor.startNew();
    }

    Keys.onEscapePressed: {
        const stack = page.StackView.view;
        if (stack)
            stack.pop();
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 56
        color: AppColors.surface
        ToolButton {
            id: backButton
            objectName: "userPostEditorBack"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: {
                const stack = page.StackView.view;
                if (stack)
                    stack.pop();
            }
        }
        Text {
            anchors { left: backButton.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: editor.isEdit ? qsTr("Редактировать пост") : qsTr("Новый пост")
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.bold: true
        }
    }

    BusyIndicator {
        objectName: "userPostEditorLoading"
        anchors.centerIn: parent
        visible: editor.loading
        running: visible
    }

    Column {
        objectName: "userPostEditorQuotaError"
        anchors.centerIn: parent
        spacing: 12
        visible: !editor.loading && editor.quotaError !== ""
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: editor.quotaError
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Повторить")
            icon.name: "refresh"
            onClicked: editor.retryQuota()
        }
    }

    Flickable {
        id: form
        objectName: "userPostEditorForm"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !editor.loading && editor.quotaError === ""
        contentHeight: fields.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: fields
            x: 16
            y: 16
            width: form.width - 32
            spacing: 14
            enabled: !editor.submitting

            Rectangle {
                objectName: editor.isEdit ? "userPostEditorEditBanner" : "userPostEditorQuotaBanner"
                width: parent ? parent.width : 0
                implicitHeight: banner.implicitHeight + 24
                radius: 14
                color: Qt.alpha(AppColors.primary, 0.08)
                Column {
                    id: banner
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 4
                    Row {
                        spacing: 8
                        AppIcon {
                            name: editor.isEdit ? "edit_calendar" : (editor.quotaAllowed ? "verified" : "lock")
                            size: 18
                            color: editor.isEdit || editor.quotaAllowed ? AppColors.primaryText : AppColors.error
                        }
                        Text {
                            text: editor.isEdit ? editor.editBanner : editor.quotaHeading
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.bold: !editor.isEdit
                        }
                    }
                    Text {
                        width: banner.width
                        visible: !editor.isEdit && text !== ""
                        text: editor.quotaBody
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForegroundVariant
                    }
                    Text {
                        visible: !editor.isEdit && text !== ""
                        text: editor.quotaFooter
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
            }

            Label { text: qsTr("Заголовок"); color: AppColors.surfaceForeground }
            TextField {
                objectName: "userPostEditorTitle"
                width: parent ? parent.width : 0
                placeholderText: qsTr("Короткий заголовок поста (необязательно)")
                maximumLength: 120
                text: editor.title
                onTextEdited: editor.title = text
            }
            Text {
                anchors.right: parent ? parent.right : undefined
                text: editor.title.length + "/120"
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
            }

            Label { text: qsTr("Текст поста"); color: AppColors.surfaceForeground }
            ScrollView {
                width: parent ? parent.width : 0
                height: Math.min(Math.max(postText.implicitHeight, 5 * 20 + 16), 12 * 20 + 16)
                TextArea {
                    id: postText
                    objectName: "userPostEditorText"
                    placeholderText: qsTr("Напишите, что хотите показать друзьям...")
                    wrapMode: TextArea.Wrap
                    // The selection stays while the formatting menu is open.
                    persistentSelection: true
                    text: editor.text
                    onTextChanged: if (text !== editor.text) editor.text = text

                    // Tags show styled as they are typed; the text goes out with its tags.
                    RichComposerTextController {
                        textDocument: postText.textDocument
                        primaryColor: AppColors.primary
                        surfaceContainerColor: AppColors.inputFill
                        outlineColor: AppColors.outline
                    }
                    ComposerContextMenu {
                        field: postText
                        formattingOffered: !editor.submitting
                    }
                }
            }

            Label { text: qsTr("Хэштеги"); color: AppColors.surfaceForeground }
            TextField {
                id: tagField
                objectName: "userPostEditorHashtags"
                width: parent ? parent.width : 0
                placeholderText: qsTr("#аниме #новость #art — до 5 штук")
                text: editor.hashtagText
                onTextEdited: {
                    editor.hashtagText = text;
                    if (text !== editor.hashtagText)
                        text = editor.hashtagText;
                }
            }
            Text {
                width: parent ? parent.width : 0
                wrapMode: Text.Wrap
                text: qsTr("Только одно слово на русском, украинском или английском, можно с цифрами. До 20 символов на каждый хэштег.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }

            Label { text: qsTr("Кто увидит пост"); color: AppColors.surfaceForeground; font.bold: true }
            Flow {
                width: parent ? parent.width : 0
                spacing: 8
                Repeater {
                    model: [{ key: "friends", label: qsTr("Только друзьям") },
                            { key: "public", label: qsTr("Всем") },
                            { key: "private", label: qsTr("Только мне") }]
                    delegate: Button {
                        required property var modelData
                        objectName: "userPostEditorVisibility-" + modelData.key
                        text: modelData.label
                        checkable: true
                        checked: editor.visibility === modelData.key
                        // The chosen one filled, the others as text buttons: the
                        // style draws a checked button as any other.
                        flat: !checked
                        onClicked: editor.visibility = modelData.key
                    }
                }
            }

            PostEditorImages {
                width: parent ? parent.width : 0
                editor: editor
            }

            PostPollQuizSection {
                width: parent ? parent.width : 0
                editor: editor
            }

            Button {
                id: submitButton
                objectName: "userPostEditorSubmit"
                width: parent ? parent.width : 0
                enabled: editor.submitEnabled
                text: editor.submitting ? (editor.isEdit ? qsTr("Сохраняю...") : qsTr("Публикую..."))
                                        : (editor.isEdit ? qsTr("Сохранить") : qsTr("Опубликовать"))
                // While sending, the small ring stands in the icon's place.
                icon.name: editor.submitting ? "" : (editor.isEdit ? "save" : "send")
                onClicked: editor.submit()
                TextMetrics {
                    id: submitLabel
                    font: submitButton.font
                    text: submitButton.text
                }
                BusyIndicator {
                    objectName: "userPostEditorSubmitRing"
                    // Just before the centred label, as the icon stood.
                    x: Math.max(8, (submitButton.width - submitLabel.advanceWidth) / 2 - 18 - 8)
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    // The ring fills its 18 px (the control's padding would leave 6).
                    padding: 0
                    visible: editor.submitting
                    running: visible
                }
            }
        }
    }
}
