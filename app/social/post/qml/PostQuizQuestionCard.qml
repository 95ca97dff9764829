pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// One quiz question in the editor with its answers.
Rectangle {
    id: card
    required property var modelData
    required property int index
    required property UserPostEditorState editor
    property int questionCount: 1
    objectName: "userPostEditorQuestion-" + index
    implicitHeight: rows.implicitHeight + 24
    radius: 14
    color: Qt.alpha(AppColors.primary, 0.05)
    border.color: AppColors.outlineVariant

    ColumnLayout {
        id: rows
        x: 12
        y: 12
        width: card.width - 24
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: AppTexts.fill(qsTr("Вопрос {n}"), { n: card.index + 1 })
                color: AppColors.surfaceForeground
                font.bold: true
            }
            ToolButton {
                visible: card.questionCount > 1
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Удалить вопрос")
                contentItem: AppIcon { name: "delete"; size: 18; color: AppColors.surfaceForegroundVariant }
                onClicked: card.editor.removeQuestion(card.index)
            }
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: qsTr("Текст вопроса")
            text: card.modelData.text
            onTextEdited: card.editor.setQuestionText(card.index, text)
        }
        Repeater {
            model: card.modelData.answers
            delegate: RowLayout {
                id: answerRow
                required property var modelData
                required property int index
                Layout.fillWidth: true
                TextField {
                    Layout.fillWidth: true
                    placeholderText: AppTexts.fill(qsTr("Ответ {n}"), { n: answerRow.index + 1 })
                    text: answerRow.modelData.text
                    onTextEdited: card.editor.setAnswerText(card.index, answerRow.index, text)
                }
                CheckBox {
                    text: qsTr("Верно")
                    checked: answerRow.modelData.correct
                    onToggled: card.editor.setAnswerCorrect(card.index, answerRow.index, checked)
                }
                ToolButton {
                    visible: card.modelData.answers.length > 2
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Удалить ответ")
                    contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                    onClicked: card.editor.removeAnswer(card.index, answerRow.index)
                }
            }
        }
        Button {
            objectName: "userPostEditorAddAnswer-" + card.index
            visible: card.modelData.answers.length < 8
            text: qsTr("Добавить ответ")
            icon.name: "add"
            onClicked: card.editor.addAnswer(card.index)
        }
    }
}
