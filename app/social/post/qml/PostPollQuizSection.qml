pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// The editor's poll or quiz: a switch, the mode chips, and the rows of the
// chosen mode.
Column {
    id: section
    objectName: "userPostEditorPollQuiz"
    required property UserPostEditorState editor
    spacing: 10
    enabled: !editor.submitting

    RowLayout {
        width: parent ? parent.width : 0
        AppIcon { name: section.editor.quizMode ? "quiz" : "poll"; size: 20; color: AppColors.primaryText }
        Text {
            Layout.fillWidth: true
            text: section.editor.quizMode ? qsTr("Викторина") : qsTr("Опрос")
            color: AppColors.surfaceForeground
            font.bold: true
        }
        Switch {
            objectName: "userPostEditorExtrasSwitch"
            checked: section.editor.extrasEnabled
            onToggled: section.editor.extrasEnabled = checked
        }
    }

    // The chosen mode is the filled chip, the other a text button: the
    // app's button draws a checked state as it draws an unchecked one.
    Row {
        visible: section.editor.extrasEnabled
        spacing: 8
        Button {
            objectName: "userPostEditorModePoll"
            text: qsTr("Опрос")
            flat: section.editor.quizMode
            Accessible.checkable: true
            Accessible.checked: !section.editor.quizMode
            onClicked: section.editor.quizMode = false
        }
        Button {
            objectName: "userPostEditorModeQuiz"
            text: qsTr("Викторина")
            flat: !section.editor.quizMode
            Accessible.checkable: true
            Accessible.checked: section.editor.quizMode
            onClicked: section.editor.quizMode = true
        }
    }

    // Poll mode.
    Column {
        width: parent ? parent.width : 0
        visible: section.editor.extrasEnabled && !section.editor.quizMode
        spacing: 8
        Label { text: qsTr("Вопрос"); color: AppColors.surfaceForeground }
        TextField {
            objectName: "userPostEditorPollQuestion"
            width: parent ? parent.width : 0
            placeholderText: qsTr("О чём хотите спросить друзей?")
            text: section.editor.pollQuestion
            onTextEdited: section.editor.pollQuestion = text
        }
        Text { text: qsTr("Варианты ответа"); color: AppColors.surfaceForeground; font.bold: true }
        Repeater {
            model: section.editor.pollOptionRows
            delegate: RowLayout {
                id: optionRow
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                TextField {
                    objectName: "userPostEditorPollOption-" + optionRow.index
                    Layout.fillWidth: true
                    placeholderText: AppTexts.fill(qsTr("Ответ {n}"), { n: optionRow.index + 1 })
                    text: optionRow.modelData.text
                    onTextEdited: section.editor.setPollOptionText(optionRow.index, text)
                }
                ToolButton {
                    visible: section.editor.pollOptionRows.length > 2
                    contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                    onClicked: section.editor.removePollOption(optionRow.index)
                }
            }
        }
        Button {
            objectName: "userPostEditorAddOption"
            visible: section.editor.pollOptionRows.length < 12
            text: qsTr("Добавить вариант")
            icon.name: "add"
            onClicked: section.editor.addPollOption()
        }
        Repeater {
            model: [{ key: "pollMultiple", title: qsTr("Несколько ответов"), note: qsTr("Участники смогут выбрать больше одного варианта.") },
                    { key: "pollAllowChangeVote", title: qsTr("Можно менять голос"), note: qsTr("Разрешить изменить выбранный вариант позже.") },
                    { key: "pollRandomOrder", title: qsTr("Случайный порядок"), note: qsTr("Варианты будут показываться в случайном порядке.") }]
            delegate: RowLayout {
                id: flagRow
                required property var modelData
                width: parent ? parent.width : 0
                Column {
                    Layout.fillWidth: true
                    Text { text: flagRow.modelData.title; color: AppColors.surfaceForeground }
                    Text { text: flagRow.modelData.note; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12 }
                }
                Switch {
                    objectName: "userPostEditor-" + flagRow.modelData.key
                    checked: section.editor[flagRow.modelData.key]
                    onToggled: section.editor[flagRow.modelData.key] = checked
                }
            }
        }
        RowLayout {
            width: parent ? parent.width : 0
            Text {
                objectName: "userPostEditorDeadline"
                Layout.fillWidth: true
                text: section.editor.deadlineLabel
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
            }
            Button {
                objectName: "userPostEditorPickDeadline"
                text: qsTr("Срок")
                onClicked: deadlinePicker.openFrom(section.editor.deadlinePickerStart(), section.editor.deadlineLastDate())
            }
            ToolButton {
                visible: section.editor.hasDeadline
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                onClicked: section.editor.clearDeadline()
            }
        }
    }

    // Quiz mode.
    Column {
        width: parent ? parent.width : 0
        visible: section.editor.extrasEnabled && section.editor.quizMode
        spacing: 8
        Text { text: qsTr("Многошаговая викторина"); color: AppColors.surfaceForeground; font.bold: true }
        Text {
            width: parent ? parent.width : 0
            wrapMode: Text.Wrap
            text: qsTr("Добавьте несколько вопросов. У каждого вопроса — минимум 2 ответа и хотя бы один правильный.")
            color: AppColors.surfaceForegroundVariant
        }
        RowLayout {
            width: parent ? parent.width : 0
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Text { text: qsTr("Таймер"); color: AppColors.surfaceForeground }
                // The list shows each choice as the box does; a value of an
                // edited quiz that is not a choice still shows in the box.
                ComboBox {
                    objectName: "userPostEditorQuizTimer"
                    width: parent.width
                    textRole: "text"
                    valueRole: "value"
                    model: [{ value: 0, text: qsTr("Без таймера") }, { value: 10, text: "10 c" }, { value: 15, text: "15 c" },
                            { value: 20, text: "20 c" }, { value: 30, text: "30 c" }, { value: 45, text: "45 c" },
                            { value: 60, text: "60 c" }]
                    displayText: section.editor.quizTimerSeconds === 0 ? qsTr("Без таймера") : section.editor.quizTimerSeconds + " c"
                    currentIndex: indexOfValue(section.editor.quizTimerSeconds)
                    onActivated: index => section.editor.quizTimerSeconds = valueAt(index)
                }
            }
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Text { text: qsTr("Попытки"); color: AppColors.surfaceForeground }
                ComboBox {
                    objectName: "userPostEditorQuizAttempts"
                    width: parent.width
                    textRole: "text"
                    valueRole: "value"
                    model: [{ value: 1, text: "1" }, { value: 2, text: "2" }, { value: 3, text: "3" }, { value: 4, text: "4" },
                            { value: 5, text: "5" }]
                    displayText: String(section.editor.quizMaxAttempts)
                    currentIndex: indexOfValue(section.editor.quizMaxAttempts)
                    onActivated: index => section.editor.quizMaxAttempts = valueAt(index)
                }
            }
        }
        Repeater {
            model: section.editor.questionRows
            delegate: PostQuizQuestionCard {
                width: parent ? parent.width : 0
                editor: section.editor
                questionCount: section.editor.questionRows.length
            }
        }
        Button {
            objectName: "userPostEditorAddQuestion"
            visible: section.editor.questionRows.length < 20
            text: qsTr("Добавить вопрос")
            icon.name: "add"
            onClicked: section.editor.addQuestion()
        }
    }

    PollDeadlinePicker {
        id: deadlinePicker
        onPicked: (date, hour, minute) => section.editor.setDeadline(date, hour, minute)
    }
}
