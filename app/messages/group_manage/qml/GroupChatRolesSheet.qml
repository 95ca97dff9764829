pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// "Роли и права" as a bottom sheet: the hint and the chat's actions the
// viewer may take. Choosing one answers {id, value} and closes the sheet;
// Escape or a tap outside answer nothing.
Dialog {
    id: sheet
    objectName: "groupChatRolesSheet"
    property var entries: []
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (sheet.answered) return;
        sheet.answered = true;
        sheet.done(value);
        sheet.close();
    }

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified
    background: SheetGround {
        sheetPopup: sheet
        radius: 20
    }
    onOpened: {
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAt(i);
            if (item && item.focusPolicy !== Qt.NoFocus && item.enabled) { item.forceActiveFocus(); break; }
        }
    }
    onClosed: sheet.answer(null)

    Column {
        width: sheet.availableWidth
        spacing: 2
        Column {
            width: parent.width
            leftPadding: 16
            topPadding: 8
            bottomPadding: 8
            Text {
                text: qsTr("Роли и права")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Text {
                text: qsTr("Настройка прав администраторов")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        Repeater {
            id: list
            model: sheet.entries
            GroupChatSettingRow {
                id: entry
                required property var modelData
                objectName: "groupChatRolesEntry_" + entry.modelData.id
                width: parent.width
                glyph: ({ hint: "info", addModerator: "add_moderator", rename: "edit", avatar: "image",
                         close: "lock", "delete": "delete" })[entry.modelData.id] || "tune"
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                danger: entry.modelData.kind === "danger"
                strongTitle: entry.modelData.kind === "danger"
                inert: entry.modelData.kind === "hint"
                hasSwitch: entry.modelData.kind === "switch"
                switchChecked: !!entry.modelData.value
                enabled: entry.modelData.kind === "hint" || entry.modelData.enabled
                onActivated: sheet.answer({ id: entry.modelData.id, value: true })
                onToggled: (on) => sheet.answer({ id: entry.modelData.id, value: on })
            }
        }
    }
}
