import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A password field with its eye button: masked with "•" while hidden.
TextField {
    id: field
    property string label
    property bool hidden: true
    property bool busy: false
    signal edited(string text)
    signal toggleHidden()

    placeholderText: field.label
    Accessible.name: field.label
    echoMode: field.hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    enabled: !field.busy
    rightPadding: eye.width + 12
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    onTextEdited: field.edited(field.text)

    ToolButton {
        id: eye
        objectName: field.objectName + "Eye"
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        enabled: !field.busy
        focusPolicy: Qt.NoFocus
        Accessible.name: field.hidden ? qsTr("Показать пароль") : qsTr("Скрыть пароль")
        contentItem: AppIcon {
            name: field.hidden ? "visibility" : "visibility_off"
            size: 20
            color: AppColors.surfaceForegroundVariant
        }
        onClicked: field.toggleHidden()
    }
}
