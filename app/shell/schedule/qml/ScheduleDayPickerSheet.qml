pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Выбрать день": the eight days with their counts; a tap closes with its key.
Popup {
    id: sheet
    objectName: "schedule-day-picker"
    // {key, name, count, selected}
    property var rows: []
    property string chosen: ""

    modal: true
    padding: 0
    width: sheet.parent ? Math.min(560, sheet.parent.width) : 0
    height: column.implicitHeight + 24
    x: sheet.parent ? (sheet.parent.width - sheet.width) / 2 : 0
    y: sheet.parent ? sheet.parent.height - sheet.height : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: SheetGround {
        sheetPopup: sheet
        radius: 24
        plainColor: AppColors.dialog
    }

    Column {
        id: column
        x: 12
        y: 12
        width: sheet.width - 24
        spacing: 4
        Text {
            width: parent.width
            leftPadding: 8
            bottomPadding: 8
            text: qsTr("Выбрать день")
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Repeater {
            model: sheet.rows
            delegate: FocusableTapCard {
                id: row
                required property var modelData
                objectName: "schedule-day-picker-row-" + row.modelData.key
                width: column.width
                height: 46
                borderRadius: 12
                tapAction: function() {
                    sheet.chosen = row.modelData.key;
                    sheet.close();
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: row.modelData.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                                                  : "transparent"
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: count.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: row.modelData.selected ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                    color: row.modelData.selected ? AppColors.primaryText : AppColors.surfaceForeground
                }
                Text {
                    id: count
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(row.modelData.count)
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
}
