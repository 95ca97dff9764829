pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A user's login changes in a modal sheet at the bottom: the title, the
// shown name, then one row per change with its date line.
Popup {
    id: sheet
    objectName: "loginHistorySheet"
    property string shownName
    // { title, date }, already translated.
    property var rows: []
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 640)
    height: Math.min(sheet.screenHeight, content.implicitHeight + 24)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified

    background: SheetGround {
        sheetPopup: sheet
        Rectangle {
            objectName: "loginHistoryDragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 36
            height: 4
            radius: 2
            color: AppColors.outlineVariant
        }
    }

    AppFlickable {
        id: list
        anchors.fill: parent
        anchors.topMargin: 24
        contentHeight: content.implicitHeight
        interactive: list.contentHeight > list.height
        Column {
            id: content
            x: 20
            width: list.width - 40
            spacing: 4
            bottomPadding: 16
            Text {
                width: content.width
                text: qsTr("История смены логина")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "loginHistoryShownName"
                width: content.width
                text: sheet.shownName
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Item { width: 1; height: 8 }
            Repeater {
                model: sheet.rows
                delegate: Column {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "loginHistoryRow-" + row.index
                    width: content.width
                    topPadding: 8
                    bottomPadding: 8
                    spacing: 2
                    Text {
                        width: row.width
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Text {
                        width: row.width
                        text: row.modelData.date
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
