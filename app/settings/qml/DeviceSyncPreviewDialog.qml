pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// What a manual sync will change, title by title; "Синхронизировать" runs it.
Dialog {
    id: dialog
    objectName: "device-sync-preview-dialog"
    // [{title, account, after, caption, kept}]
    property var rows: []
    readonly property bool compact: parent ? parent.width < 520 : false
    signal confirmed()
    modal: true
    anchors.centerIn: parent
    // Insets of 10 (compact) or 24 beside it, 20 above and below from a
    // screen 680 high, else 8.
    readonly property real verticalInset: parent && parent.height >= 680 ? 20 : 8
    width: Math.min(parent ? parent.width - (dialog.compact ? 20 : 48) : 600, 600)
    height: {
        const room = parent ? parent.height - 2 * dialog.verticalInset : 720;
        return dialog.rows.length === 0 ? Math.max(300, Math.min(room, 390)) : Math.max(300, Math.min(room, 720));
    }
    header: Item {
        implicitHeight: Math.max(64, headerTitle.implicitHeight + 24)
        Rectangle {
            id: headerTile
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            width: 36
            height: 36
            radius: 12
            color: Qt.alpha(AppColors.primary, 0.14)
            AppIcon { anchors.centerIn: parent; name: "rule_folder"; size: 20; color: AppColors.primaryText }
        }
        Text {
            id: headerTitle
            objectName: "device-sync-preview-heading"
            anchors { left: headerTile.right; leftMargin: 10; right: closeButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: qsTr("Проверка перед синхронизацией")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        ToolButton {
            id: closeButton
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForeground }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Отмена")
            onClicked: dialog.reject()
        }
    }
    Column {
        anchors.fill: parent
        spacing: 10
        Text {
            id: explanation
            width: parent.width
            text: dialog.rows.length > 0 ? qsTr("Ниже показано, какой прогресс изменится после подтверждения.")
                                         : qsTr("Сохранённый прогресс уже одинаковый. Можно выполнить проверочную синхронизацию.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        Row {
            id: countRow
            visible: dialog.rows.length > 0
            spacing: 6
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "list"; size: 18; color: AppColors.surfaceForegroundVariant }
            Text {
                objectName: "device-sync-preview-count"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Изменений") + ": " + dialog.rows.length
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.weight: Font.Bold
            }
        }
        ListView {
            objectName: "device-sync-preview-list"
            width: parent.width
            // The rest of the height.
            height: Math.max(0, parent.height - explanation.height - countRow.height - 2 * parent.spacing)
            visible: dialog.rows.length > 0
            clip: true
            spacing: 9
            model: dialog.rows
            ScrollBar.vertical: ScrollBar { policy: dialog.rows.length >= 3 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "device-sync-preview-change-" + row.index
                width: ListView.view.width - 12
                height: rowColumn.implicitHeight + 20
                radius: 16
                color: AppColors.card
                border.color: AppColors.outlineVariant
                Column {
                    id: rowColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                    spacing: 7
                    Row {
                        width: parent.width
                        spacing: 8
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28
                            height: 28
                            radius: 9
                            color: Qt.alpha(AppColors.primary, 0.12)
                            AppIcon { anchors.centerIn: parent; name: "play_circle"; size: 18; color: AppColors.primaryText }
                        }
                        Text {
                            objectName: "device-sync-preview-title-" + row.index
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 36
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.weight: Font.Bold
                        }
                    }
                    Flow {
                        width: parent.width
                        // Side by side 9 apart, or one above the other 7 apart.
                        spacing: rowColumn.width >= 430 ? 9 : 7
                        Repeater {
                            model: [{ key: "device-sync-account-", label: qsTr("В аккаунте"), value: row.modelData.account, result: false },
                                    { key: "device-sync-after-", label: qsTr("Будет после синхронизации"), value: row.modelData.after, result: true }]
                            delegate: Rectangle {
                                id: side
                                required property var modelData
                                objectName: side.modelData.key + row.index
                                width: rowColumn.width >= 430 ? (rowColumn.width - 9) / 2 : rowColumn.width
                                height: sideColumn.implicitHeight + 14
                                radius: 12
                                color: side.modelData.result ? Qt.alpha(AppColors.primary, 0.10) : AppColors.surfaceNeutral
                                Column {
                                    id: sideColumn
                                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 7 }
                                    Text {
                                        text: side.modelData.label
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 12
                                    }
                                    Text {
                                        width: parent.width
                                        text: side.modelData.value
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: side.modelData.result ? AppColors.primaryText : AppColors.surfaceForeground
                                        font.weight: Font.DemiBold
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        width: parent.width
                        text: row.modelData.caption
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    footer: Item {
        implicitHeight: dialog.compact ? 100 : 56
        Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        Flow {
            anchors { fill: parent; margins: 10 }
            layoutDirection: dialog.compact ? Qt.LeftToRight : Qt.RightToLeft
            spacing: 8
            Button {
                objectName: "device-sync-preview-confirm"
                width: dialog.compact ? parent.width : implicitWidth
                text: qsTr("Синхронизировать")
                icon.name: "sync"
                highlighted: true
                onClicked: dialog.accept()
            }
            Button {
                width: dialog.compact ? parent.width : implicitWidth
                text: qsTr("Отмена")
                flat: true
                onClicked: dialog.reject()
            }
        }
    }
    onAccepted: dialog.confirmed()
}
