pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core.Ui
import Quorvinel.Messages.Starts

// The evening chat's sheet: its hours (while closed, when it opens), its
// rules, and the bell of the opening reminder.
Popup {
    id: sheet
    objectName: "eveningChatRulesSheet"
    required property EveningChatRulesViewState state
    signal done(var result)

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    height: Math.min(content.implicitHeight + 32, (parent ? parent.height : 600) * 0.82)
    x: parent ? (parent.width - sheet.width) / 2 : 0
    y: parent ? parent.height - sheet.height : 0
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: AppColors.card
        radius: 18
    }
    Component.onCompleted: sheet.state.onStart()
    onClosed: sheet.done(null)

    Column {
        id: content
        width: parent.width
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Text {
                width: parent.width - bell.width - 8
                text: sheet.state.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
            }
            RoundButton {
                id: bell
                objectName: "eveningReminderBell"
                flat: true
                enabled: !sheet.state.busy
                contentItem: AppIcon {
                    name: sheet.state.reminderOn ? "notifications_active" : "notifications_none"
                    size: 22
                    color: sheet.state.reminderOn ? AppColors.primary : AppColors.surfaceForegroundVariant
                }
                onClicked: sheet.state.toggleReminderNow()
            }
        }
        Text {
            objectName: "eveningChatHours"
            width: parent.width
            wrapMode: Text.Wrap
            text: sheet.state.hoursText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Repeater {
            model: [
                { title: qsTr("Будь няшей! ✨"), body: qsTr("Никакой агрессии, токсичности и оскорблений. Мы тут все свои, так что давайте жить дружно, как в лучших сёненах!") },
                { title: qsTr("Флуду — бака! 💢"), body: qsTr("Не спамь миллионом картинок и одинаковых сообщений. Береги глазки других кунов и тян.") },
                { title: qsTr("Спойлеры — это зло! 🙊"), body: qsTr("Не рассказывай, кто умер в последней серии, если тебя не просили. Не разбивай сердечки тем, кто еще не досмотрел.") },
                { title: qsTr("Только кавайный контент. 🍡"), body: qsTr("Без жести, политики и 18+. Оставим это для других темных уголков интернета.") },
                { title: qsTr("Слушайся админ-сана. 👑"), body: qsTr("Его бан-хаммер быстр и беспощаден, но сердце наполнено любовью.") },
                { title: qsTr("Нарушил? Получай кусь! 🐾"), body: qsTr("Повторил? Отправляешься в Исекай (бан)!") }
            ]
            Column {
                id: rule
                required property var modelData
                width: content.width
                spacing: 2
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: rule.modelData.title
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: rule.modelData.body
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
        }
    }
}
