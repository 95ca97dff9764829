pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The statuses of the user's list, 6, 4, 3, 1, 2, 5, and the red removal
// while the title is in a list; a pick closes the sheet, then applies.
TitleBottomSheet {
    id: sheet
    objectName: "anime-list-status-sheet"
    property var rows: []
    readonly property bool landscape: sheet.width > sheet.height
    readonly property real rowHeight: sheet.landscape ? 44 : 52
    signal statusPicked(int code)

    maxHeightFraction: sheet.landscape ? 0.92 : 0.78
    contentHeight: list.contentHeight + 12

    ListView {
        id: list
        anchors.fill: parent
        anchors.bottomMargin: 12
        clip: true
        model: sheet.rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "anime-list-status-option-" + row.modelData.code
            width: ListView.view.width
            height: sheet.rowHeight
            readonly property color tint: row.modelData.destructive ? "#F44336" : AppColors.surfaceForeground
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            contentItem: Row {
                spacing: 16
                leftPadding: 8
                AppIcon {
                    name: row.modelData.icon
                    size: 24
                    color: row.modelData.destructive ? "#F44336" : AppColors.surfaceForegroundVariant
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    width: row.width - 72
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: row.tint
                    font.pixelSize: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: {
                const code = row.modelData.code;
                sheet.close();
                sheet.statusPicked(code);
            }
        }
    }
}
