import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One level task: its reward in wheel levels and the progress towards it.
Rectangle {
    id: card
    property var task: ({})
    property color accent: AppColors.primary
    readonly property bool claimed: card.task.claimed === true
    readonly property color tint: card.claimed ? DailyWheelViews.rarityColor("legendary") : card.accent

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: Qt.alpha(card.tint, 0.45)

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6
        Item {
            width: parent.width
            height: 24
            AppIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: card.claimed ? "verified" : "check_circle_outline"
                size: 20
                color: card.tint
            }
            Text {
                anchors { left: icon.right; leftMargin: 8; right: pill.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: qsTr(card.task.title || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
            Rectangle {
                id: pill
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: pillText.implicitWidth + 14
                height: 22
                radius: 11
                color: Qt.alpha(card.tint, 0.16)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: qsTr("+" + (card.task.levels || 0) + " Lv.")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Black
                    color: card.tint
                }
            }
        }
        Text {
            objectName: "daily-wheel-task-description"
            width: parent.width
            visible: (card.task.description || "") !== ""
            text: qsTr(card.task.description || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
        DailyWheelProgressBar {
            objectName: "daily-wheel-task-bar"
            width: parent.width
            value: card.task.fraction || 0
            fill: card.tint
        }
        Text {
            text: card.claimed ? qsTr("Получено") : qsTr((card.task.progress || 0) + "/" + (card.task.target || 0))
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: card.claimed ? card.tint : AppColors.surfaceForegroundVariant
        }
    }
}
