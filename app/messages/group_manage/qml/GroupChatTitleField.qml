import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// The chat name field: one line, at most 80 characters with a counter;
// typed and pasted characters outside the name's class are dropped.
Column {
    id: field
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
        onTextEdited: {
            const kept = GroupChatNameInput.filter(input.text);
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
