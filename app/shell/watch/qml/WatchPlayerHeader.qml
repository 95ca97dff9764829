pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Shell.Watch

// The strip over the landscape phone's player: the start card, with the
// "Плеер" card beside it when the title plays in both players; with the
// voice-over player chosen only that card, or nothing.
Item {
    id: header
    objectName: "watch-player-header"
    required property AnimeWatchTabState tabState
    property bool narrow: false
    property color accent: "#4A90FF"
    readonly property bool voice: header.tabState.isVoicePlayerChosen
    readonly property bool selector: header.tabState.playerSelectorShown
    readonly property bool empty: header.voice && !header.selector
    readonly property real gap: header.narrow ? 6 : 8

    implicitHeight: header.empty ? 0 : (header.narrow ? 60 : 82)
    visible: !header.empty

    WatchContinueHeaderCard {
        id: startCard
        visible: !header.voice
        tabState: header.tabState
        narrow: header.narrow
        accent: header.accent
        width: header.selector ? (header.width - header.gap) / 2 : header.width
        height: header.height
    }
    WatchPlayerBlock {
        visible: header.selector
        headerCard: true
        compact: header.narrow
        tabState: header.tabState
        accent: header.accent
        x: header.voice ? 0 : startCard.width + header.gap
        width: header.voice ? header.width : header.width - x
        height: header.height
    }
}
