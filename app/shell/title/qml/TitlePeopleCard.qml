import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The people section's content: the characters and screenshots in their
// section card, with the page's favourite sets and honours.
TitleSectionCard {
    id: card
    property AnimeDetailsPageState pageState: null
    property var characters: []
    property var screenshots: []
    property bool compact: false
    padding: card.compact ? 10 : 12

    AnimePeopleSection {
        width: parent.width
        pageState: card.pageState
        characters: card.characters
        screenshots: card.screenshots
        compact: card.compact
        textScale: AppSettings.fontScale
        honours: card.pageState ? card.pageState.characterHonours : []
        favoriteIds: card.pageState ? card.pageState.favoriteCharacterIndexes : []
        busyIds: card.pageState ? card.pageState.favoriteTogglesInFlight : []
        lockedIds: card.pageState ? card.pageState.levelLockedCharacterIndexes : []
    }
}
