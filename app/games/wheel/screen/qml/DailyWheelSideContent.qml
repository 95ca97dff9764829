import QtQuick
import Quorvinel.Games.Wheel

// The side block: totals, the section header and the selected section.
Column {
    id: content
    required property DailyWheelScreenState wheel
    property bool showTotals: true
    // The bonus list, for scrolling it into view.
    readonly property Item bonusSection: bonusList

    spacing: 12
    DailyWheelTotalsRow { width: content.width; visible: content.showTotals; totals: content.wheel.totals }
    DailyWheelSectionHeader { width: content.width; wheel: content.wheel; visible: content.showTotals }
    DailyWheelBonusList {
        id: bonusList
        width: content.width
        wheel: content.wheel
        visible: content.wheel.historySection === 4
    }
    DailyWheelUpgradesSection {
        width: content.width
        wheel: content.wheel
        visible: content.wheel.historySection === 3
    }
    DailyWheelHistorySection {
        width: content.width
        wheel: content.wheel
        visible: content.wheel.historySection < 3
    }
}
