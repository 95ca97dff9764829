import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The monthly streak task that raises the wheel level.
Rectangle {
    id: card
    property var task: ({})
    property color accent: AppColors.primary
    readonly property bool claimed: card.task.claimed === true
    readonly property color cardColor: card.claimed ? DailyWheelViews.rarityColor("legendary") : card.accent

    objectName: "daily-wheel-featured-task"
    implicitHeight: Math.max(58, body.implicitHeight) + 28
    radius: 18
    color: Qt.alpha(card.cardColor, 0.1)
    border.width: 1
    border.color: Qt.alpha(card.cardColor, 0.4)

    Rectangle {
        id: badge
        x: 14
        y: 14
        width: 44
        height: 44
        radius: 22
        color: Qt.alpha(card.cardColor, 0.18)
        AppIcon {
            objectName: "daily-wheel-featured-task-icon"
            anchors.centerIn: parent
            name: card.claimed ? "verified" : "calendar_today"
            size: 22
            color: card.cardColor
        }
    }
    Column {
        id: body
        anchors { left: badge.right; leftMargin: 12; right: parent.right; rightMargin: 14; top: parent.top; topMargin: 14 }
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, pill.height)
            Text {
                id: title
                anchors { left: parent.left; right: pill.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: qsTr(card.task.title || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Rectangle {
                id: pill
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: pillText.implicitWidth + 14
                height: 22
                radius: 11
                color: Qt.alpha(card.cardColor, 0.16)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: qsTr("+" + (card.task.levels || 0) + " Lv.")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Black
                    color: card.cardColor
                }
            }
        }
        Text {
            width: parent.width
            text: qsTr((card.task.description || "") !== "" ? card.task.description : "30 дней подряд дают +1 уровень карусели.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
        DailyWheelProgressBar {
            width: parent.width
            value: card.task.fraction || 0
            fill: card.cardColor
        }
        Text {
            objectName: "daily-wheel-featured-task-status"
            text: card.claimed ? qsTr("Получено") : qsTr((card.task.progress || 0) + "/" + (card.task.target || 0) + " дней")
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: card.claimed ? card.cardColor : AppColors.surfaceForegroundVariant
        }
    }
}
