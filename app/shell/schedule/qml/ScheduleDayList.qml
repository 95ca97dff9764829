pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The rail's eight days: tile, name (and "сегодня"), the day's count.
Column {
    id: list
    objectName: "schedule-day-list"
    // {key, name, tile, today, selected, count}
    property var rows: []
    property var selectAction: null

    spacing: 8

    Repeater {
        model: list.rows
        delegate: FocusableTapCard {
            id: row
            required property var modelData
            objectName: "schedule-day-row-" + row.modelData.key
            width: list.width
            height: 50
            borderRadius: 14
            focusScale: 1.01
            tapAction: function() {
                if (typeof list.selectAction === "function")
                    list.selectAction(row.modelData.key);
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: row.modelData.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                                              : "transparent"
                border.width: row.modelData.selected ? 1 : 0
                border.color: AppColors.primary
            }
            Rectangle {
                id: dayTile
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                radius: 10
                color: row.modelData.selected ? AppColors.primary : AppColors.surfaceNeutral
                Text {
                    objectName: "schedule-day-tile-text"
                    anchors.centerIn: parent
                    text: row.modelData.tile
                    textFormat: Text.PlainText
                    font.pixelSize: row.modelData.today ? 8.5 : 13
                    font.weight: Font.Bold
                    color: row.modelData.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                }
            }
            Column {
                anchors.left: dayTile.right
                anchors.leftMargin: 10
                anchors.right: countPill.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                }
                Text {
                    visible: row.modelData.today
                    text: qsTr("сегодня")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: AppColors.primaryText
                }
            }
            Rectangle {
                id: countPill
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 14
                height: 22
                radius: 11
                color: AppColors.surfaceNeutral
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: String(row.modelData.count)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
            }
        }
    }
}
