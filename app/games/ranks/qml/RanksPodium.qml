import QtQuick

// The first three side by side with equal widths, bottom-aligned: second,
// first, third.
Item {
    id: podium
    // [second, first, third] as the state gives them.
    property var cards: []
    property string keyPrefix: "ranks-"
    signal opened(real userId)
    signal focusedIn()

    readonly property real gap: 8
    readonly property real cardWidth: Math.max(0, (podium.width - 2 * podium.gap) / 3)
    readonly property real rowHeight: Math.max(second.implicitHeight, first.implicitHeight, third.implicitHeight)

    implicitHeight: podium.cards.length === 3 ? podium.rowHeight : 0
    height: implicitHeight

    RanksPodiumCard {
        id: second
        width: podium.cardWidth
        height: implicitHeight
        y: podium.rowHeight - height
        keyPrefix: podium.keyPrefix
        card: podium.cards[0] ?? ({})
        onOpened: userId => podium.opened(userId)
        onFocusedIn: podium.focusedIn()
    }
    RanksPodiumCard {
        id: first
        x: podium.cardWidth + podium.gap
        width: podium.cardWidth
        height: implicitHeight
        y: podium.rowHeight - height
        keyPrefix: podium.keyPrefix
        card: podium.cards[1] ?? ({})
        onOpened: userId => podium.opened(userId)
        onFocusedIn: podium.focusedIn()
    }
    RanksPodiumCard {
        id: third
        x: 2 * (podium.cardWidth + podium.gap)
        width: podium.cardWidth
        height: implicitHeight
        y: podium.rowHeight - height
        keyPrefix: podium.keyPrefix
        card: podium.cards[2] ?? ({})
        onOpened: userId => podium.opened(userId)
        onFocusedIn: podium.focusedIn()
    }
}
