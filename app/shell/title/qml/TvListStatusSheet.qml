pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The TV status chooser: a centred dialog whose rows are focus targets, the
// current status highlighted and focused first. A pick closes the dialog,
// then the page applies it.
Popup {
    id: sheet
    objectName: "tvListStatusSheet"
    // {code, label, icon, node, current, remove} rows and the row focused first.
    property var rows: []
    property int initialRow: 0
    signal picked(int code)

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 28
    width: Math.min((parent ? parent.width : 864) - 144, 720 + 2 * sheet.padding)
    height: Math.min(sheet.implicitHeight, (parent ? parent.height : 624) - 96)
    x: ((parent ? parent.width : 0) - sheet.width) / 2
    y: ((parent ? parent.height : 0) - sheet.height) / 2

    function focusInitial() {
        const rowIndex = sheet.initialRow < 0 ? 0 : sheet.initialRow;
        if (rowIndex < rowsRepeater.count) {
            const item = rowsRepeater.itemAt(rowIndex);
            if (item)
                item.forceActiveFocus();
        }
    }
    function moveFocus(forward) {
        const current = column.Window.activeFocusItem;
        const next = current ? current.nextItemInFocusChain(forward) : null;
        if (next)
            next.forceActiveFocus();
    }
    onOpened: focusLater.restart()
    Timer {
        id: focusLater
        interval: 0
        onTriggered: sheet.focusInitial()
    }

    background: Rectangle {
        radius: 28
        color: AppColors.dialog
        border.width: 1
        border.color: Qt.alpha(AppColors.outline, 0.32)
    }

    FocusScope {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        width: parent.width
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true;
                sheet.close();
            } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Right) {
                event.accepted = true;
                sheet.moveFocus(true);
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Left) {
                event.accepted = true;
                sheet.moveFocus(false);
            }
        }
        Column {
            id: column
            width: parent.width
            spacing: 10
            Text {
                text: qsTr("Добавить в список")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 26
                font.weight: 900
            }
            Text {
                text: qsTr("Выберите статус для этого тайтла.")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 16
                bottomPadding: 6
            }
            Repeater {
                id: rowsRepeater
                model: sheet.rows
                delegate: FocusableTapCard {
                    id: row
                    required property var modelData
                    objectName: row.modelData.node
                    width: column.width
                    height: 56
                    focusScale: 1.03
                    focusable: true
                    tapAction: () => {
                        const code = row.modelData.code;
                        sheet.close();
                        sheet.picked(code);
                    }
                    Rectangle {
                        id: ground
                        readonly property color tint: Qt.tint(AppColors.dialog, Qt.alpha(AppColors.primary, 0.14))
                        width: row.width
                        height: row.height
                        radius: 18
                        color: row.modelData.current ? Qt.alpha(AppColors.primary, 0.14) : "transparent"
                        border.width: row.modelData.current ? 1.6 : 0
                        border.color: AppColors.primary
                        Row {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 14
                            AppIcon {
                                name: row.modelData.icon
                                size: 24
                                color: row.modelData.remove ? AppColors.error : AppColors.surfaceForeground
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                text: row.modelData.label
                                textFormat: Text.PlainText
                                color: row.modelData.remove ? AppColors.error : AppColors.surfaceForeground
                                font.pixelSize: 18
                                font.weight: 800
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        AppIcon {
                            objectName: row.modelData.current ? "tvListStatusCheck" : ""
                            visible: row.modelData.current
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            size: 24
                            // Read on the row's own primary tint, not the page.
                            color: AppColors.readableInk(AppColors.primary, ground.tint, 3.5)
                        }
                    }
                }
            }
            Item {
                width: column.width
                height: closeCard.height
                FocusableTapCard {
                    id: closeCard
                    objectName: "tvDetailsStatusClose"
                    anchors.right: parent.right
                    width: closeRow.implicitWidth + 32
                    height: 48
                    focusable: true
                    tapAction: () => sheet.close()
                    Row {
                        id: closeRow
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon {
                            name: "close"
                            size: 22
                            color: AppColors.surfaceForeground
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: qsTr("Закрыть")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 16
                            font.weight: 700
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}
