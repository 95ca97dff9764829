import QtQuick

// The current and the next episode, stacked or side by side.
Item {
    id: panel
    property string currentText
    property string nextText
    property bool sideBySide: false
    readonly property bool both: panel.currentText.length > 0 && panel.nextText.length > 0
    readonly property bool inRow: panel.sideBySide && panel.both

    visible: panel.currentText.length > 0 || panel.nextText.length > 0
    implicitHeight: !panel.visible ? 0 : panel.inRow ? Math.max(current.implicitHeight, next.implicitHeight)
        : (current.visible ? current.implicitHeight : 0) + (next.visible ? next.implicitHeight : 0) + (panel.both ? 8 : 0)

    ScheduleEpisodeCard {
        id: current
        objectName: "schedule-current-episode-card"
        visible: panel.currentText.length > 0
        label: qsTr("Текущая")
        episodeText: panel.currentText
        current: true
        width: panel.inRow ? (panel.width - 8) / 2 : panel.width
        height: implicitHeight
    }
    ScheduleEpisodeCard {
        id: next
        objectName: "schedule-next-episode-card"
        visible: panel.nextText.length > 0
        label: qsTr("Следующая")
        episodeText: panel.nextText
        x: panel.inRow ? current.width + 8 : 0
        y: panel.inRow || !current.visible ? 0 : current.height + 8
        width: panel.inRow ? (panel.width - 8) / 2 : panel.width
        height: implicitHeight
    }
}
