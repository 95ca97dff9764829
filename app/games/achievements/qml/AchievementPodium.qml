import QtQuick

// The first three rows: second, first, third in one bottom-aligned row from
// a width of 270 (compact below 460); narrower the champion above the other
// two, all compact. Only the shown layout carries the cards' keys.
Item {
    id: podium
    // [second, first, third] as the state gives them.
    property var cards: []
    signal opened(real userId)

    readonly property bool full: podium.cards.length === 3
    readonly property bool inRow: podium.width >= 270
    readonly property bool compact: !podium.inRow || podium.width < 460
    readonly property real gap: podium.width < 460 ? 6 : 10
    readonly property real cardWidth: (podium.width - 2 * podium.gap) / 3
    readonly property real rowHeight: Math.max(second.implicitHeight, first.implicitHeight, third.implicitHeight)

    implicitHeight: !podium.full ? 0 : (podium.inRow ? podium.rowHeight : columnLayout.implicitHeight)

    Item {
        visible: podium.full && podium.inRow
        width: podium.width
        height: podium.rowHeight
        AchievementPodiumCard {
            id: second
            keyed: podium.inRow
            width: podium.cardWidth
            height: implicitHeight
            y: podium.rowHeight - height
            row: podium.cards[0] ?? ({})
            compact: podium.compact
            onOpened: userId => podium.opened(userId)
        }
        AchievementPodiumCard {
            id: first
            keyed: podium.inRow
            x: podium.cardWidth + podium.gap
            width: podium.cardWidth
            height: implicitHeight
            y: podium.rowHeight - height
            row: podium.cards[1] ?? ({})
            champion: true
            compact: podium.compact
            onOpened: userId => podium.opened(userId)
        }
        AchievementPodiumCard {
            id: third
            keyed: podium.inRow
            x: 2 * (podium.cardWidth + podium.gap)
            width: podium.cardWidth
            height: implicitHeight
            y: podium.rowHeight - height
            row: podium.cards[2] ?? ({})
            compact: podium.compact
            onOpened: userId => podium.opened(userId)
        }
    }

    Column {
        id: columnLayout
        visible: podium.full && !podium.inRow
        width: podium.width
        spacing: 6
        AchievementPodiumCard {
            keyed: !podium.inRow
            width: podium.width
            height: implicitHeight
            row: podium.cards[1] ?? ({})
            champion: true
            compact: true
            onOpened: userId => podium.opened(userId)
        }
        Row {
            spacing: 6
            AchievementPodiumCard {
                keyed: !podium.inRow
                width: (podium.width - 6) / 2
                height: implicitHeight
                row: podium.cards[0] ?? ({})
                compact: true
                onOpened: userId => podium.opened(userId)
            }
            AchievementPodiumCard {
                keyed: !podium.inRow
                width: (podium.width - 6) / 2
                height: implicitHeight
                row: podium.cards[2] ?? ({})
                compact: true
                onOpened: userId => podium.opened(userId)
            }
        }
    }
}
