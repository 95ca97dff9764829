import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The comparison of the two lists in a modal sheet with a transparent
// background: its content (a later piece, placed through `content`) reads
// `name`, `compatibility` and `percent`; until it lands, the percent and the
// server's verdict.
Popup {
    id: sheet
    objectName: "listCompatibilitySheet"
    property string name
    property var compatibility: ({})
    property int percent: 0
    property Component content: null
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 640)
    height: Math.min(sheet.screenHeight, body.implicitHeight)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    Item {
        id: body
        width: sheet.width
        implicitHeight: sheet.content ? loader.implicitHeight : fallback.implicitHeight + 40
        Loader {
            id: loader
            width: parent.width
            active: sheet.content !== null
            sourceComponent: sheet.content
        }
        Rectangle {
            visible: !sheet.content
            anchors.fill: parent
            radius: 28
            color: AppColors.dialog
            Column {
                id: fallback
                x: 24
                y: 20
                width: parent.width - 48
                spacing: 8
                Text {
                    text: qsTr("Анализ совместимости")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: sheet.name
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "compatibilityPercent"
                    text: sheet.percent + " %"
                    color: AppColors.primary
                    font.pixelSize: 40
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: sheet.compatibility && sheet.compatibility.verdict !== undefined
                          ? String(sheet.compatibility.verdict).trim() : ""
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
