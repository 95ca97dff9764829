pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// A mute or a ban for a message's author: the check box for deleting all
// of their messages (off each time the sheet opens) and the five lengths.
// Answers the chosen map, or nothing when dismissed.
Popup {
    id: sheet
    objectName: "restrictMemberSheet"

    property string userName
    // Maps of label, icon, seconds and permanent, in their order.
    property var options: []
    property bool deleteMessages: false
    property bool answered: false

    signal finished(var answer)

    function choose(row) {
        sheet.answered = true
        const answer = row.permanent ? { "permanent": true, "deleteMessages": sheet.deleteMessages }
                                     : { "seconds": row.seconds, "deleteMessages": sheet.deleteMessages }
        sheet.close()
        sheet.finished(answer)
    }

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 560, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 12
    bottomPadding: 8
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        sheet.deleteMessages = false
        sheet.answered = false
    }
    onClosed: if (!sheet.answered) sheet.finished(null)

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    Column {
        width: sheet.width

        Row {
            x: 16
            spacing: 12
            height: 56
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "remove_moderator"
                size: 24
                color: AppColors.error
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "restrictMemberTitle"
                    text: AppTexts.fill(qsTr("Ограничить {name}"), { "name": sheet.userName })
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Text {
                    text: qsTr("Можно выдать мут или вечный бан прямо из сообщения")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }

        CheckBox {
            objectName: "restrictDeleteMessages"
            x: 8
            text: qsTr("Удалить все сообщения пользователя")
            checked: sheet.deleteMessages
            onToggled: sheet.deleteMessages = checked
        }

        Repeater {
            model: sheet.options
            delegate: ItemDelegate {
                id: option
                required property var modelData
                required property int index
                objectName: "restrictOption_" + option.index
                width: sheet.width
                height: option.modelData.permanent ? 56 : 44
                contentItem: Row {
                    spacing: 14
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: option.modelData.icon
                        size: 20
                        color: option.modelData.permanent ? AppColors.error : AppColors.surfaceForeground
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: option.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: option.modelData.permanent ? AppColors.error : AppColors.surfaceForeground
                        }
                        Text {
                            visible: option.modelData.permanent === true
                            text: qsTr("Пользователь будет исключён из беседы")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                onClicked: sheet.choose(option.modelData)
            }
        }

        Item { width: 1; height: 8 }
    }
}
