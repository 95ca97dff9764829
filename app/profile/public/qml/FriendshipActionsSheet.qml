pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The friendship actions of another user in a modal sheet at the bottom:
// the user with the state's label, then the entries the state allows. A
// chosen entry closes the sheet first; `chosen` holds it ("" when dismissed).
Popup {
    id: sheet
    objectName: "friendshipActionsSheet"
    property string name
    property string avatar
    property string decoration
    property string frame
    property string stateLabel
    property string stateIcon: "person_add"
    // Entry keys: "remove", "accept", "reject", "cancel", "send", "inert", "mutual".
    property var entries: []
    property string chosen: ""
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    readonly property var labels: ({
        remove: "Удалить из друзей", accept: "Принять заявку", reject: "Отклонить заявку",
        cancel: "Отменить заявку", send: "Добавить в друзья", mutual: "Общие друзья"
    })
    readonly property var icons: ({
        remove: "person_remove", accept: "check", reject: "close", cancel: "cancel_schedule_send",
        send: "person_add", mutual: "group"
    })

    function choose(key) {
        if (sheet.chosen !== "") return;
        sheet.chosen = key;
        sheet.close();
    }

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 640)
    height: Math.min(sheet.screenHeight, content.implicitHeight + 32)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified

    background: SheetGround { sheetPopup: sheet }
    Column {
        id: content
        width: sheet.width
        topPadding: 20
        spacing: 6
        Row {
            x: 20
            spacing: 12
            width: sheet.width - 40
            UserAvatarView {
                id: avatarView
                name: sheet.name
                photoUrl: sheet.avatar
                decorationAvatarPath: sheet.decoration
                framePath: sheet.frame
                radius: 22
            }
            Column {
                width: parent.width - avatarView.width - 12
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: sheet.name
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    width: parent.width
                    text: sheet.stateLabel
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
        Repeater {
            model: sheet.entries
            delegate: ItemDelegate {
                id: entry
                required property string modelData
                objectName: "friendshipEntry-" + entry.modelData
                width: sheet.width
                enabled: entry.modelData !== "inert"
                contentItem: Row {
                    spacing: 14
                    AppIcon {
                        name: entry.modelData === "inert" ? sheet.stateIcon : sheet.icons[entry.modelData]
                        size: 22
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        text: entry.modelData === "inert" ? sheet.stateLabel : qsTr(sheet.labels[entry.modelData])
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: sheet.choose(entry.modelData)
            }
        }
    }
}
