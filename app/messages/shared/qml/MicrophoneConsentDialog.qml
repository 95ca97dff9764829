import QtQuick
import QtQuick.Controls

// Asked before the first dictation without a microphone permission:
// "Продолжить" answers true; "Отмена", Escape or a tap outside answer false.
// Destroys itself once closed.
Dialog {
    id: dialog
    objectName: "microphoneConsentDialog"

    property bool confirmed: false

    signal answered(bool agreed)

    title: qsTr("Доступ к микрофону")
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    onClosed: {
        dialog.answered(dialog.confirmed)
        dialog.destroy()
    }

    Label {
        width: parent.width
        text: qsTr("Чтобы надиктовать сообщение, приложению нужен доступ к микрофону. После подтверждения система покажет стандартный запрос разрешения.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "microphoneConsentContinue"
            text: qsTr("Продолжить")
            highlighted: true
            onClicked: { dialog.confirmed = true; dialog.close() }
        }
        Button {
            objectName: "microphoneConsentCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.close()
        }
    }
}
