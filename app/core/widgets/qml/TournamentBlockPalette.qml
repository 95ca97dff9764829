import QtQuick

// The colours of the title page's tournaments block, one set per theme.
QtObject {
    property bool dark: true
    readonly property color text: dark ? "#EEF2FF" : "#1E293B"
    readonly property color muted: "#7C8BA5"
    readonly property color control: "#3B82F6"
    readonly property color accentStart: "#22D3EE"
    readonly property color accentEnd: "#8B5CF6"
}
