import QtQuick

// The entry's picture in a square box of `size`.
TournamentEntryPoster {
    property real size: 48
    width: size
    height: size
}
