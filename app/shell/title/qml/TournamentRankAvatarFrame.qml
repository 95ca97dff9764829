import QtQuick
import Quorvinel.Shell.Title

// A character's avatar in the frame of its best tournament place among the
// title's honours (matched by name, and by picture between namesakes); the
// avatar alone when there is none. The honours change when the title's
// tournament reply lands, and the place follows.
TournamentRankFrameOverlay {
    id: frame
    property var character: null
    property var characters: []
    property var honours: null
    property alias ringWidth: frame.inset

    place: frame.character && frame.honours ? TournamentCardRules.rankPlace(frame.character, frame.honours, frame.characters) : 0
}
