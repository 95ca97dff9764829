pragma ComponentBehavior: Bound
import QtQuick

// Status, kind, vote mode and years; the status teal while active.
Flow {
    id: pills
    property var model: ({})

    spacing: 6
    Repeater {
        model: pills.model.pills ?? []
        delegate: TournamentFeaturedPill {
            required property var modelData
            required property int index
            label: modelData.label
            tone: index === 0 ? (modelData.active ? "#2DD4BF" : "#8FC7FF") : "#CBD5E1"
        }
    }
}
