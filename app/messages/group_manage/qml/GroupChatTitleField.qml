import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// The chat name field: one line, at most 80 characters with a counter;
// typed and pasted characters outside the name's class are dropped, and a
// letter typed at the start of a word is capitalised.
Column {
    id: field
    // The last two texts the field held, so an edit can be told from the
    // text before it whichever of the two signals comes first.
    property string lastText: ""
    property string currentText: ""
    property alias text: input.text
    property alias label: input.placeholderText
    property alias input: input
    signal accepted()
    spacing: 4

    TextField {
        id: input
        objectName: "groupChatTitleInput"
        width: parent.width
        maximumLength: GroupChatNameInput.maxLength
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextChanged: {
            field.lastText = field.currentText;
            field.currentText = input.text;
        }
        onTextEdited: {
            const before = field.currentText === input.text ? field.lastText : field.currentText;
            const kept = GroupChatNameInput.edit(before, input.text);
            if (kept === input.text) return;
            const cursor = Math.max(0, input.cursorPosition - (input.text.length - kept.length));
            input.text = kept;
            input.cursorPosition = Math.min(cursor, kept.length);
        }
        onAccepted: field.accepted()
    }
    Text {
        objectName: "groupChatTitleCounter"
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: input.length + "/" + GroupChatNameInput.maxLength
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 12
    }
}
