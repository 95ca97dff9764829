import QtQuick
import Quorvinel.Games.Tournaments

// A saved character vote format: {id, label}; choosing it fills the three
// label fields.
TournamentChoiceChip {
    id: chip
    property var format: ({})
    property int currentId: 0
    property var choose: null
    objectName: "tournament-saved-format-" + chip.format.id
    value: String(chip.format.id)
    current: String(chip.currentId)
    label: chip.format.label || ""
    action: function() {
        if (typeof chip.choose === "function")
            chip.choose(chip.format.id);
    }
}
