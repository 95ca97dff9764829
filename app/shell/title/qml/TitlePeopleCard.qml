import QtQuick
import Quorvinel.Shell.Title

// The people section's content: the gallery in its section card.
TitleSectionCard {
    id: card
    property var characters: []
    property var screenshots: []
    property bool compact: false
    padding: card.compact ? 10 : 12

    AnimePeopleGallery {
        width: parent.width
        characters: card.characters
        screenshots: card.screenshots
        accentColor: card.accentColor
        compact: card.compact
    }
}
