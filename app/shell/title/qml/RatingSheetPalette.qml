import QtQuick

// The rating sheet's colours for the dark and the light theme; the tops
// panel uses them too.
QtObject {
    property bool dark: true
    readonly property color panelFill: dark ? "#0F1D34" : "#F8FBFF"
    readonly property color badgeFill: dark ? "#142744" : "#EAF2FF"
    readonly property color primaryText: dark ? "#EAF2FF" : "#16365F"
    readonly property color secondaryText: dark ? "#A8BAD8" : "#6F87A5"
    readonly property color emptyCell: dark ? "#2B3A56" : "#D7E5F7"
    readonly property color border: dark ? "#1F4A83" : "#BFD5F1"
    readonly property color chosenScore: dark ? "#54E6A8" : "#16B779"
    readonly property color topsTitleText: dark ? "#EAF2FF" : "#16365F"
    readonly property color accent: "#4A90FF"
    readonly property color filledCell: "#5AA7F2"
}
