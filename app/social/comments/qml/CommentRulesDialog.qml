pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The four rules of the comments.
Dialog {
    id: dialog
    objectName: "commentRulesDialog"
    signal done(var result)
    modal: true
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 520) - 32) + leftPadding + rightPadding
    header: Row {
        padding: 16
        spacing: 8
        AppIcon { name: "info_outline"; size: 22; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Правила комментариев")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }
    ScrollView {
        width: Math.min(520, (dialog.parent ? dialog.parent.width : 520) - 32)
        implicitHeight: Math.min(rules.implicitHeight, (dialog.parent ? dialog.parent.height : 600) - 180)
        Column {
            id: rules
            width: parent.width
            spacing: 14
            Repeater {
                model: [
                    { icon: "chat_bubble_outline", title: qsTr("Пишем уважительно"),
                      text: qsTr("Без мата, оскорблений, провокаций и токсичных наездов на других пользователей.") },
                    { icon: "block", title: qsTr("Без спама и рекламы"),
                      text: qsTr("Не флудим, не кидаем рекламные ссылки и не превращаем комментарии в чат-рассылку.") },
                    { icon: "warning_amber", title: qsTr("Без 18+ контента"),
                      text: qsTr("Не публикуем материалы 18+, шок-контент, личные данные и то, что нарушает правила сайта.") },
                    { icon: "visibility_off", title: qsTr("Спойлеры — только под спойлер"),
                      text: qsTr("Если раскрываешь сюжет, обязательно ставь галочку «Спойлер», чтобы не портить просмотр другим.") }
                ]
                delegate: Row {
                    id: rule
                    required property var modelData
                    width: rules.width
                    spacing: 12
                    AppIcon { name: rule.modelData.icon; size: 22; color: AppColors.primaryText }
                    Column {
                        width: rule.width - 34
                        spacing: 2
                        Text {
                            width: parent.width
                            text: rule.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForeground
                            font.pixelSize: 14
                            font.weight: Font.Black
                        }
                        Text {
                            width: parent.width
                            text: rule.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        Button {
            objectName: "commentRulesOk"
            text: qsTr("Понял")
            highlighted: true
            onClicked: dialog.accept()
        }
    }
    onAccepted: dialog.done(true)
    onRejected: dialog.done(false)
}
