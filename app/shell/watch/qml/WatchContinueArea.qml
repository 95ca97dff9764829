pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Shell.Watch

// Above the list: the continue card and the "Плеер" block, side by side in
// a wide row, stacked in a narrow one on a portrait screen; the selector
// alone while the card is hidden; empty when there is nothing to offer.
Item {
    id: area
    objectName: "watch-continue-area"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // "row", "selector", "card" or "none".
    readonly property string form: area.tabState.episodeCount >= 0 ? area.tabState.continueAreaForm() : "none"
    readonly property bool portrait: !area.tabState.screenLandscape
    readonly property var row: PlayerPanelRules.continueRow(area.width, area.portrait,
                                                            area.tabState.compactPhonePortrait)
    readonly property bool inRow: area.form === "row" || area.form === "selector"
    readonly property bool sideBySide: area.form === "row" && !area.row.narrow
    readonly property real gap: area.row.gap

    visible: area.form !== "none"
    implicitHeight: {
        if (area.form === "none")
            return 0;
        if (area.form === "card")
            return card.implicitHeight;
        if (area.form === "selector")
            return block.implicitHeight;
        if (area.sideBySide)
            return Math.max(card.implicitHeight, block.implicitHeight);
        return card.implicitHeight + area.gap + block.implicitHeight;
    }

    WatchContinueCard {
        id: card
        visible: area.form === "row" || area.form === "card"
        tabState: area.tabState
        accent: area.accent
        compact: area.form === "card" ? area.portrait : area.row.stacked
        minimumHeight: area.inRow ? area.row.cardMinHeight : 0
        x: 0
        y: 0
        width: area.sideBySide ? (area.width - area.gap) / 2 : area.width
        height: area.sideBySide ? area.height : card.implicitHeight
    }
    WatchPlayerBlock {
        id: block
        visible: area.inRow && block.shown
        tabState: area.tabState
        accent: area.accent
        compact: area.form === "selector" ? area.portrait : area.row.stacked
        minimumHeight: area.row.selectorMinHeight
        x: area.sideBySide ? card.width + area.gap : 0
        y: area.form === "row" && !area.sideBySide ? card.height + area.gap : 0
        width: area.sideBySide ? area.width - x : area.width
        height: area.sideBySide ? area.height : block.implicitHeight
    }
}
