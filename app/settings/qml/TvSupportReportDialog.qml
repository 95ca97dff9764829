import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The TV bug report: a conversation with the support account or a mail to
// the support address, and the address to copy. Focus starts on the back arrow.
Popup {
    id: dialog
    objectName: "tvSupportReportDialog"
    property var screenState: null
    property string email: ""
    property bool answered: false
    signal done(var result)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(860, parent ? parent.width - 64 : 860)
    height: Math.min(implicitHeight, parent ? parent.height - 64 : 900)
    anchors.centerIn: parent
    padding: 28
    background: Rectangle {
        radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
        color: AppColors.dialog
    }
    onClosed: {
        if (!dialog.answered) {
            dialog.answered = true;
            dialog.done(undefined);
        }
    }

    TvDialogBody {
        id: body
        objectName: "tvReportBody"
        width: dialog.availableWidth
        height: Math.min(implicitHeight, dialog.availableHeight)
        focus: true
        title: qsTr("Сообщить об ошибке")
        backName: "tvReportBack"
        onBack: dialog.close()
        Text {
            width: body.contentWidth
            text: qsTr("Выберите удобный способ связи. На телевизоре можно сразу открыть ЛС с администрацией или попробовать открыть почтовое приложение.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            wrapMode: Text.Wrap
        }
        TvDialogSection {
            width: body.contentWidth
            TvSettingsRow {
                objectName: "tvReportPm"
                width: parent.width
                iconName: "forum"
                title: qsTr("Написать разработчику в ЛС")
                subtitle: qsTr("Откроет личные сообщения с администрацией Quorvinel.")
                value: qsTr("Открыть")
                onActivated: dialog.screenState.writeToSupportAccount(dialog)
            }
            TvSettingsRow {
                objectName: "tvReportMail"
                width: parent.width
                iconName: "mail"
                title: qsTr("Написать на почту")
                subtitle: dialog.email + "\n" + qsTr("Если почтового приложения нет, попробуем открыть веб-почту или скопируем адрес.")
                value: qsTr("Открыть")
                onActivated: dialog.screenState.writeSupportMail(dialog)
            }
        }
        TvDialogSection {
            width: body.contentWidth
            Row {
                spacing: 10
                AppIcon {
                    name: "email"
                    size: 24
                    color: AppColors.primary
                }
                Text {
                    text: qsTr("Почта поддержки")
                    color: AppColors.surfaceForeground
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 19, 14)
                    font.weight: Font.Bold
                }
            }
            Text {
                text: dialog.email
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 19, 14)
                font.weight: Font.Bold
            }
            TvActionButton {
                objectName: "tvReportCopyMail"
                text: qsTr("Скопировать почту")
                iconName: "content_copy"
                onClicked: dialog.screenState.copySupportEmail()
            }
        }
        actions: TvActionButton {
            objectName: "tvReportClose"
            text: qsTr("Закрыть")
            onClicked: dialog.close()
        }
    }
}
