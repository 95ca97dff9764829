pragma ComponentBehavior: Bound
import QtQuick

// The first three rows: second, first, third in one bottom-aligned row from
// a width of 270 (compact below 460); narrower the champion above the other
// two, all compact.
Item {
    id: podium
    // [second, first, third] as the state gives them.
    property var cards: []
    signal opened(real userId)

    readonly property bool inRow: podium.width >= 270
    readonly property bool compact: !podium.inRow || podium.width < 460
    readonly property real gap: podium.width < 460 ? 6 : 10

    implicitHeight: layout.implicitHeight

    Loader {
        id: layout
        width: podium.width
        sourceComponent: podium.cards.length !== 3 ? null : (podium.inRow ? rowLayout : columnLayout)
    }

    Component {
        id: rowLayout
        Item {
            id: rowItem
            readonly property real cardWidth: (podium.width - 2 * podium.gap) / 3
            implicitHeight: Math.max(second.implicitHeight, first.implicitHeight, third.implicitHeight)
            AchievementPodiumCard {
                id: second
                width: rowItem.cardWidth
                height: implicitHeight
                y: rowItem.implicitHeight - height
                row: podium.cards[0]
                compact: podium.compact
                onOpened: userId => podium.opened(userId)
            }
            AchievementPodiumCard {
                id: first
                x: rowItem.cardWidth + podium.gap
                width: rowItem.cardWidth
                height: implicitHeight
                y: rowItem.implicitHeight - height
                row: podium.cards[1]
                champion: true
                compact: podium.compact
                onOpened: userId => podium.opened(userId)
            }
            AchievementPodiumCard {
                id: third
                x: 2 * (rowItem.cardWidth + podium.gap)
                width: rowItem.cardWidth
                height: implicitHeight
                y: rowItem.implicitHeight - height
                row: podium.cards[2]
                compact: podium.compact
                onOpened: userId => podium.opened(userId)
            }
        }
    }

    Component {
        id: columnLayout
        Column {
            spacing: 6
            AchievementPodiumCard {
                width: podium.width
                height: implicitHeight
                row: podium.cards[1]
                champion: true
                compact: true
                onOpened: userId => podium.opened(userId)
            }
            Row {
                spacing: 6
                AchievementPodiumCard {
                    width: (podium.width - 6) / 2
                    height: implicitHeight
                    row: podium.cards[0]
                    compact: true
                    onOpened: userId => podium.opened(userId)
                }
                AchievementPodiumCard {
                    width: (podium.width - 6) / 2
                    height: implicitHeight
                    row: podium.cards[2]
                    compact: true
                    onOpened: userId => podium.opened(userId)
                }
            }
        }
    }
}
