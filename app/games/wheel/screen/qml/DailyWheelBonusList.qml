pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Games.Wheel

// The bonuses section: the login streak, then one row per bonus.
Column {
    id: list
    required property DailyWheelScreenState wheel

    objectName: "daily-wheel-bonuses"
    spacing: 10
    DailyWheelEmptyNote {
        width: parent.width
        visible: list.wheel.bonuses.length === 0
        text: "Бонусов пока нет. Возвращайся каждый день, чтобы копить серию входов."
    }
    DailyWheelStreakBanner {
        width: parent.width
        visible: list.wheel.bonuses.length > 0
        text: DailyWheelViews.streakText(list.wheel.visitStreakDays)
    }
    Repeater {
        model: list.wheel.bonuses
        delegate: DailyWheelBonusRow {
            id: bonusRow
            required property var modelData
            objectName: "daily-wheel-bonus-" + bonusRow.modelData.key
            width: list.width
            bonus: bonusRow.modelData
            busy: bonusRow.modelData.busy
            claimAction: bonusRow.modelData.canClaim ? function() { list.wheel.claimBonus(bonusRow.modelData.key); } : null
        }
    }
}
