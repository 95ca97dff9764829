pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The conversation's "Действия" menu under its button: one 48 px row per
// entry {value, icon, label, destructive, loading}, destructive ones in the
// error colour, the loading row disabled with a small ring. A row closes it
// with its value; Escape or a tap outside closes it without one.
Menu {
    id: menu
    objectName: "pmPeerMenu"

    property var entries: []
    signal chosen(string value)

    width: 280
    padding: 6

    Repeater {
        model: menu.entries
        delegate: MenuItem {
            id: row
            required property var modelData
            required property int index
            objectName: row.modelData.loading ? "pmPeerMenuLoading" : "pmPeerMenu_" + row.modelData.value
            enabled: !row.modelData.loading
            height: 48
            width: menu.availableWidth
            readonly property color tint: row.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
            contentItem: Row {
                spacing: 12
                leftPadding: 4
                AppBusyIndicator {
                    visible: row.modelData.loading
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    running: visible
                }
                AppIcon {
                    visible: !row.modelData.loading
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.icon
                    size: 19
                    color: row.tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.availableWidth - 40
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: row.modelData.loading ? AppColors.surfaceForegroundVariant : row.tint
                }
            }
            onTriggered: menu.chosen(row.modelData.value)
        }
    }
    onClosed: menu.destroy()
}
