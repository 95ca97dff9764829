pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// The TV donations: four pages to open and the signed-in login to copy.
// Focus starts on the first page.
Popup {
    id: dialog
    objectName: "tvDonationDialog"
    property var screenState: null
    property string login: ""
    // VK, Boosty, Patreon, the donation page.
    property var links: ["", "", "", ""]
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
        objectName: "tvDonationBody"
        width: dialog.availableWidth
        height: Math.min(implicitHeight, dialog.availableHeight)
        focus: true
        title: qsTrId("donate")
        backName: ""
        onBack: dialog.close()
        Text {
            width: body.contentWidth
            text: qsTrId("donate_hint")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            wrapMode: Text.Wrap
        }
        TvDialogSection {
            width: body.contentWidth
            Repeater {
                model: [{ label: "VK", icon: "forum", subtitle: qsTr("Мини-приложение Quorvinel во ВКонтакте.") },
                    { label: "Boosty", icon: "rocket_launch", subtitle: qsTr("Поддержка проекта через Boosty.") },
                    { label: "Patreon", icon: "workspace_premium", subtitle: qsTr("Поддержка проекта через Patreon.") },
                    { label: qsTr("Страница донатов"), icon: "favorite_border",
                        subtitle: qsTr("Все способы поддержки проекта на одной странице.") }]
                delegate: TvSettingsRow {
                    id: link
                    required property var modelData
                    required property int index
                    objectName: "tvDonationRow" + link.index
                    width: body.contentWidth - 20
                    focus: link.index === 0
                    autofocus: link.index === 0
                    iconName: link.modelData.icon
                    title: link.modelData.label
                    subtitle: link.modelData.subtitle
                    value: qsTr("Открыть")
                    onActivated: dialog.screenState.openLinkFromDialog(dialog, dialog.links[link.index])
                }
            }
        }
        TvDialogSection {
            width: body.contentWidth
            Text {
                objectName: "tvDonationLogin"
                text: AppTexts.fill(qsTr("Логин: {login}"), { login: dialog.login !== "" ? dialog.login : "—" })
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 19, 14)
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: qsTrId("donate_hint")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                wrapMode: Text.Wrap
            }
            TvActionButton {
                objectName: "tvDonationCopyLogin"
                enabled: dialog.login !== ""
                text: qsTrId("copy_login")
                iconName: "content_copy"
                onClicked: dialog.screenState.copyLogin(dialog, dialog.login)
            }
        }
        TvActionButton {
            objectName: "tvDonationOpenPage"
            width: body.contentWidth
            text: qsTr("Открыть страницу донатов")
            iconName: "favorite"
            onClicked: dialog.screenState.openLinkFromDialog(dialog, dialog.links[3])
        }
        actions: TvActionButton {
            objectName: "tvDonationClose"
            text: qsTr("Закрыть")
            onClicked: dialog.close()
        }
    }
}
