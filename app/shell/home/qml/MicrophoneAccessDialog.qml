import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Asked before the system's microphone permission request: "Продолжить"
// answers true, "Отмена" and dismissing answer false.
Dialog {
    id: dialog
    objectName: "microphoneAccessDialog"
    property bool answeredOnce: false
    signal answered(bool granted)

    function answer(granted) {
        if (dialog.answeredOnce)
            return;
        dialog.answeredOnce = true;
        dialog.answered(granted);
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    title: qsTr("Доступ к микрофону")
    onAboutToShow: dialog.answeredOnce = false
    onClosed: dialog.answer(false)
    contentItem: Column {
        spacing: 12
        Text {
            width: dialog.availableWidth
            text: qsTr("Для голосового поиска приложению нужен доступ к микрофону. После подтверждения система покажет стандартный запрос разрешения.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: Math.round(13.5)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "microphoneAccessCancel"
                flat: true
                text: qsTr("Отмена")
                onClicked: {
                    dialog.answer(false);
                    dialog.close();
                }
            }
            Button {
                objectName: "microphoneAccessContinue"
                text: qsTr("Продолжить")
                onClicked: {
                    dialog.answer(true);
                    dialog.close();
                }
            }
        }
    }
}
