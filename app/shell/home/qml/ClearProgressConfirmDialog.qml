import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Очистить прогресс?": answers true on "Очистить", false on "Отмена" and
// when dismissed any other way (which counts as no).
Dialog {
    id: dialog
    objectName: "clearProgressConfirmDialog"
    property string text: ""
    property string cancelLabel: ""
    property string confirmLabel: ""
    property bool answeredOnce: false
    signal answered(bool confirmed)

    function answer(confirmed) {
        if (dialog.answeredOnce)
            return;
        dialog.answeredOnce = true;
        dialog.answered(confirmed);
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    // The title stands under the icon in the content, not in a header too.
    header: null
    onAboutToShow: dialog.answeredOnce = false
    onClosed: dialog.answer(false)
    contentItem: Column {
        spacing: 12
        AppIcon { name: "delete_sweep"; size: 26; color: AppColors.error }
        Text {
            width: dialog.availableWidth
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            width: dialog.availableWidth
            text: dialog.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: Math.round(13.5)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "clearProgressCancel"
                flat: true
                text: dialog.cancelLabel
                onClicked: {
                    dialog.answer(false);
                    dialog.close();
                }
            }
            Button {
                objectName: "clearProgressConfirm"
                text: dialog.confirmLabel
                palette.buttonText: AppColors.errorForeground
                background: Rectangle { radius: 18; color: AppColors.error }
                // The app's own icon beside the label: the platform has no
                // icon theme to draw a named button icon from.
                contentItem: Row {
                    spacing: 6
                    AppIcon {
                        objectName: "clearProgressConfirmIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "delete_sweep"
                        size: 18
                        color: AppColors.errorForeground
                    }
                    Text {
                        objectName: "clearProgressConfirmLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: dialog.confirmLabel
                        textFormat: Text.PlainText
                        color: AppColors.errorForeground
                        font.weight: Font.DemiBold
                    }
                }
                onClicked: {
                    dialog.answer(true);
                    dialog.close();
                }
            }
        }
    }
}
