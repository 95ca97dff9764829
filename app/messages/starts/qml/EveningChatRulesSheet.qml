pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Starts

// The evening chat's sheet: whether it is open and until when (or when it
// opens), its six rules, and the bell of the opening reminder.
Popup {
    id: sheet
    objectName: "eveningChatRulesSheet"
    required property EveningChatRulesViewState state
    signal done(var result)

    readonly property var rules: [
        { title: qsTr("Будь няшей! ✨"), body: qsTr("Никакой агрессии, токсичности и оскорблений. Мы тут все свои, так что давайте жить дружно, как в лучших сёненах!") },
        { title: qsTr("Флуду — бака! 💢"), body: qsTr("Не спамь миллионом картинок и одинаковых сообщений. Береги глазки других кунов и тян.") },
        { title: qsTr("Спойлеры — это зло! 🙊"), body: qsTr("Не рассказывай, кто умер в последней серии, если тебя не просили. Не разбивай сердечки тем, кто еще не досмотрел.") },
        { title: qsTr("Только кавайный контент. 🍡"), body: qsTr("Без жести, политики и 18+. Оставим это для других темных уголков интернета.") },
        { title: qsTr("Слушайся админ-сана. 👑"), body: qsTr("Его бан-хаммер быстр и беспощаден, но сердце наполнено любовью.") },
        { title: qsTr("Нарушил? Получай кусь! 🐾"), body: qsTr("Повторил? Отправляешься в Исекай (бан)!") }
    ]

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // How far the handle has pulled the sheet down; past a quarter of its
    // height (at most 120) the release closes it, else it springs back.
    property real dragOffset: 0

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    height: Math.min(dragStrip.height + content.implicitHeight + 16, (parent ? parent.height : 600) * 0.92)
    x: parent ? (parent.width - sheet.width) / 2 : 0
    y: (parent ? parent.height - sheet.height : 0) + sheet.dragOffset
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: SheetGround {
        sheetPopup: sheet
        radius: 18
    }
    Component.onCompleted: sheet.state.onStart()
    onClosed: sheet.done(null)

    Item {
        id: dragStrip
        objectName: "eveningRulesDragStrip"
        width: sheet.width
        height: 22
        Rectangle {
            objectName: "eveningRulesHandle"
            y: 8
            x: (parent.width - width) / 2
            width: 36
            height: 4
            radius: 2
            color: AppColors.outlineVariant
        }
        DragHandler {
            target: null
            xAxis.enabled: false
            onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
            onActiveChanged: {
                if (active) return
                const pulledFar = sheet.dragOffset > Math.min(120, sheet.height / 4)
                sheet.dragOffset = 0
                if (pulledFar) sheet.close()
            }
        }
    }

    Flickable {
        id: scroller
        y: dragStrip.height
        width: sheet.width
        height: sheet.height - y
        contentHeight: content.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 16
            width: scroller.width - 32
            spacing: 10

            Row {
                width: content.width
                spacing: 8
                Text {
                    width: parent.width - bell.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Правила чата")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                }
                RoundButton {
                    id: bell
                    objectName: "eveningReminderBell"
                    width: 44
                    height: 44
                    enabled: !sheet.state.busy
                    background: Rectangle {
                        radius: 22
                        color: sheet.state.reminderOn ? AppColors.primaryContainer : AppColors.surfaceNeutral
                    }
                    contentItem: AppIcon {
                        name: sheet.state.reminderOn ? "notifications_active" : "notifications_none"
                        size: 22
                        color: sheet.state.reminderOn ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: sheet.state.reminderOn ? qsTr("Выключить напоминание") : qsTr("Включить напоминание")
                    onClicked: sheet.state.toggleReminderNow()
                }
            }

            Rectangle {
                objectName: "eveningRulesStatusCard"
                width: content.width
                height: statusColumn.implicitHeight + 24
                radius: 14
                color: AppColors.primaryContainer
                Column {
                    id: statusColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 6
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("🌸 Устав нашего лампового чата 🌸")
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        objectName: "eveningRulesStatus"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.state.statusText
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                    }
                }
            }

            Repeater {
                model: sheet.rules
                Rectangle {
                    id: rule
                    required property var modelData
                    required property int index
                    objectName: "eveningRule" + rule.index
                    width: content.width
                    height: ruleText.implicitHeight + 20
                    radius: 12
                    color: AppColors.surfaceNeutral
                    Text {
                        id: ruleText
                        x: 12
                        y: 10
                        width: parent.width - 24
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        text: "<b>" + sheet.escaped(rule.modelData.title) + "</b> " + sheet.escaped(rule.modelData.body)
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                    }
                }
            }

            Rectangle {
                width: content.width
                height: closing.implicitHeight + 20
                radius: 12
                color: AppColors.secondaryContainer
                Text {
                    id: closing
                    x: 12
                    y: 10
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Всем добра и печенек! (´｡• ᵕ •｡`) ♡")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }

            Button {
                id: understood
                objectName: "eveningRulesUnderstood"
                width: content.width
                height: 44
                background: Rectangle {
                    radius: 12
                    color: AppColors.primary
                }
                contentItem: Text {
                    text: qsTr("Понятно")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: AppColors.primaryForeground
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                onClicked: sheet.close()
            }
        }
    }
}
