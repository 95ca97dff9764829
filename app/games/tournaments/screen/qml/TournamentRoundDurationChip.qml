import QtQuick
import Quorvinel.Games.Tournaments

// A round duration of the creation sheet: "1 день", "2 дня", "5 дня".
TournamentChoiceChip {
    id: chip
    property real days: 1
    property real currentDays: 1
    property var choose: null
    objectName: "tournament-round-duration-" + chip.days
    value: String(chip.days)
    current: String(chip.currentDays)
    label: TournamentCreateViews.durationLabel(chip.days)
    action: function() {
        if (typeof chip.choose === "function")
            chip.choose(chip.days);
    }
}
