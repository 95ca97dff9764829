import QtQuick
import Quorvinel.Games.Wheel

// The four totals: four to a row from 620 px, else two.
Flow {
    id: row
    property var totals: [0, 0, 0, 0]
    readonly property real available: isFinite(row.width) ? Math.max(0, row.width) : 0
    readonly property int perRow: row.available >= 620 ? 4 : 2
    readonly property real tileWidth: Math.max(0, (row.available - (row.perRow - 1) * 8) / row.perRow)

    objectName: "daily-wheel-totals"
    spacing: 8
    DailyWheelStatTile { objectName: "daily-wheel-total-xp"; tileWidth: row.tileWidth; label: "Всего XP"; icon: "bolt"; value: String(row.totals[0] || 0) }
    DailyWheelStatTile { objectName: "daily-wheel-total-spins"; tileWidth: row.tileWidth; label: "Прокруток"; icon: "casino"; value: String(row.totals[1] || 0) }
    DailyWheelStatTile { objectName: "daily-wheel-total-decor"; tileWidth: row.tileWidth; label: "Декор"; icon: "style"; value: String(row.totals[2] || 0) }
    DailyWheelStatTile { objectName: "daily-wheel-total-bonus"; tileWidth: row.tileWidth; label: "Бонусы"; icon: "redeem"; value: String(row.totals[3] || 0) }
}
