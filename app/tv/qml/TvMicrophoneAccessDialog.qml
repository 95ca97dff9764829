import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Asked before voice search reaches for the microphone: "Продолжить"
// answers true, "Отмена" and any other close false.
Popup {
    id: dialog
    objectName: "tvMicrophoneAccessDialog"
    property bool answered: false
    signal done(var result)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(720, (dialog.parent ? dialog.parent.width : 784) - 64)
    anchors.centerIn: parent
    padding: 28
    background: Rectangle {
        radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
        color: AppColors.dialog
    }
    function finish(result) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.done(result);
        dialog.close();
    }
    onClosed: dialog.finish(false)

    FocusScope {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        width: dialog.availableWidth
        focus: true
        Keys.onBackPressed: dialog.finish(false)
        Column {
            id: content
            width: parent.width
            spacing: 16
            Text {
                text: qsTr("Доступ к микрофону")
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 20)
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Для голосового поиска приложению нужен доступ к микрофону. После подтверждения система покажет стандартный системный запрос.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            }
            Row {
                anchors.right: parent.right
                spacing: 12
                TvActionButton {
                    id: cancel
                    objectName: "tvMicrophoneCancel"
                    text: qsTr("Отмена")
                    flat: true
                    KeyNavigation.right: proceed
                    onClicked: dialog.finish(false)
                }
                TvActionButton {
                    id: proceed
                    objectName: "tvMicrophoneContinue"
                    text: qsTr("Продолжить")
                    filled: true
                    focus: true
                    KeyNavigation.left: cancel
                    onClicked: dialog.finish(true)
                }
            }
        }
    }
}
