import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The wheel level: how it is made up, its luck and jackpot bonuses and the
// spins left to the next level.
Rectangle {
    id: panel
    property var levelInfo: ({})
    readonly property color accent: DailyWheelViews.accentColor(panel.levelInfo.theme || "", AppColors.primary)

    objectName: "daily-wheel-level-panel"
    implicitHeight: column.implicitHeight + 28
    radius: 18
    color: Qt.alpha(panel.accent, 0.08)
    border.width: 1
    border.color: Qt.alpha(panel.accent, 0.3)

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 12
        Row {
            spacing: 12
            Rectangle {
                width: 42
                height: 42
                radius: 21
                color: Qt.alpha(panel.accent, 0.18)
                AppIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 22; color: panel.accent }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "daily-wheel-level-title"
                    text: qsTr("Карусель Lv." + (panel.levelInfo.level || 0))
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
                Text {
                    text: qsTr("База Lv." + (panel.levelInfo.baseLevel || 0) + " + бонусы Lv." + (panel.levelInfo.bonusLevels || 0))
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
        Row {
            width: parent.width
            spacing: 10
            DailyWheelLevelBonusTile {
                objectName: "daily-wheel-level-luck"
                width: (parent.width - 10) / 2
                label: "Удача"
                value: "+" + (panel.levelInfo.luck || "0%")
                tint: panel.accent
            }
            DailyWheelLevelBonusTile {
                objectName: "daily-wheel-level-jackpot"
                width: (parent.width - 10) / 2
                label: "1000 XP"
                value: "+" + (panel.levelInfo.jackpot || "0%")
                tint: DailyWheelViews.rarityColor("legendary")
            }
        }
        Text {
            objectName: "daily-wheel-level-next"
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("До следующего уровня по прокруткам: " + (panel.levelInfo.spinProgress || 0) + "/" + (panel.levelInfo.spinLevelNeed || 0))
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: AppColors.surfaceForeground
        }
        DailyWheelProgressBar {
            objectName: "daily-wheel-level-bar"
            width: parent.width
            height: 8
            value: panel.levelInfo.progress || 0
            fill: panel.accent
        }
    }
}
