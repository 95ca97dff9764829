import QtQuick
import Quorvinel.Shell.Title

// One cell of the all-characters grid.
CharacterTile {
    pagerMode: false
}
