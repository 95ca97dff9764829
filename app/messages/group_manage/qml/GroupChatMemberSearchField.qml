import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// "Поиск по участникам…": every change goes to the state, which waits for a
// pause in typing; "Очистить" brings back the whole list at once. In the
// wide layout the field stands on a panel of its own.
Item {
    id: control
    required property GroupChatManageScreenState manage
    property bool standsOnPanel: false
    implicitHeight: 44

    GroupChatPanelSurface {
        anchors.fill: parent
        visible: control.standsOnPanel
        radius: 18
        borderOpacity: 0.18
    }
    TextField {
        id: field
        objectName: control.objectName + "Input"
        anchors.fill: parent
        leftPadding: 40
        rightPadding: clearButton.visible ? 40 : 12
        placeholderText: qsTr("Поиск по участникам…")
        text: control.manage.memberSearchText
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        color: AppColors.surfaceForeground
        placeholderTextColor: AppColors.surfaceForegroundVariant
        selectByMouse: true
        background: Rectangle {
            radius: control.standsOnPanel ? 18 : 12
            color: control.standsOnPanel ? "transparent" : Qt.alpha(AppColors.surfaceForeground, 0.05)
            border.width: field.activeFocus ? 1.5 : (control.standsOnPanel ? 0 : 1)
            border.color: field.activeFocus ? AppColors.primary : AppColors.outlineVariant
        }
        onTextEdited: control.manage.searchMembers(field.text)
        Keys.onEscapePressed: (event) => {
            if (field.text === "") { event.accepted = false; return; }
            control.manage.requestClearMemberSearch();
        }

        AppIcon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: AppColors.surfaceForegroundVariant
        }
        ToolButton {
            id: clearButton
            objectName: control.objectName + "Clear"
            visible: field.text.trim() !== ""
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            focusPolicy: Qt.NoFocus
            ToolTip.visible: clearButton.hovered
            ToolTip.text: qsTr("Очистить")
            Accessible.name: qsTr("Очистить")
            contentItem: AppIcon {
                name: "close"
                size: 18
                color: AppColors.surfaceForegroundVariant
            }
            onClicked: control.manage.requestClearMemberSearch()
        }
    }
}
