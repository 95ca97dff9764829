import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The friends filter sheet: it works on values of its own, copied from the
// hub when it opens; only "Применить" hands them to the hub.
Popup {
    id: sheet
    required property MessagesHubScreenState hub
    property int pendingRead: 0
    property int pendingSort: 0
    property bool pendingOnline: false

    function show() {
        sheet.pendingRead = sheet.hub.friendReadFilter;
        sheet.pendingSort = sheet.hub.friendSortOrder;
        sheet.pendingOnline = sheet.hub.friendsOnlineOnly;
        sheet.open();
    }
    function reset() {
        sheet.pendingRead = 0;
        sheet.pendingSort = 0;
        sheet.pendingOnline = false;
    }
    function apply() {
        sheet.hub.applyFriendFilters(sheet.pendingRead, sheet.pendingSort, sheet.pendingOnline);
        sheet.close();
    }

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width : 480, 520)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 20
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    bottomPadding: 16 + (sheet.inputMethod.visible ? sheet.inputMethod.keyboardRectangle.height : 0)
    background: SheetGround {
        sheetPopup: sheet
        radius: 22
        plainColor: AppColors.dialog
    }

    Column {
        width: sheet.availableWidth
        spacing: 14
        Text {
            text: qsTr("Фильтр друзей")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            text: qsTr("Статус сообщений")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        ComboBox {
            objectName: "friendsFilterReadBox"
            width: parent.width
            model: [sheet.hub.friendReadFilterLabelAt(0), sheet.hub.friendReadFilterLabelAt(1),
                    sheet.hub.friendReadFilterLabelAt(2)]
            currentIndex: sheet.pendingRead
            onActivated: (index) => { if (index >= 0) sheet.pendingRead = index }
        }
        Text {
            text: qsTr("Сортировка")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        ComboBox {
            objectName: "friendsFilterSortBox"
            width: parent.width
            model: [sheet.hub.friendSortLabelAt(0), sheet.hub.friendSortLabelAt(1)]
            currentIndex: sheet.pendingSort
            onActivated: (index) => { if (index >= 0) sheet.pendingSort = index }
        }
        Rectangle {
            width: parent.width
            height: 64
            radius: 16
            color: AppColors.inputFill
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: onlineSwitch.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTr("Сейчас онлайн")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: qsTr("Показывать только друзей, которые сейчас в сети")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                }
            }
            Switch {
                id: onlineSwitch
                objectName: "friendsFilterOnlineSwitch"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                checked: sheet.pendingOnline
                onToggled: sheet.pendingOnline = onlineSwitch.checked
            }
        }
        Item {
            width: parent.width
            height: 44
            Button {
                objectName: "friendsFilterReset"
                anchors.left: parent.left
                flat: true
                text: qsTr("Сбросить")
                onClicked: sheet.reset()
            }
            Button {
                objectName: "friendsFilterApply"
                anchors.right: parent.right
                text: qsTr("Применить")
                highlighted: true
                onClicked: sheet.apply()
            }
        }
    }
}
