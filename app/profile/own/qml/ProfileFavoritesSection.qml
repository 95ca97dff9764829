import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's favourites: the favourites block with the two tabs when
// the whole collection is known, busy while the first load or a tab change
// runs, and the way into the collection.
ProfileSectionCard {
    id: section
    objectName: "profileFavoritesSection"
    required property UserProfileScreenState screenState

    ProfileFavoritesBlock {
        width: parent.width
        animeEntries: section.screenState.favoriteTitles
        characterEntries: section.screenState.favoriteCharacters
        activeTab: section.screenState.favoritesTab
        limits: section.screenState.favoritesLimits
        busy: section.screenState.favoritesBusy
        tabsOffered: section.screenState.favoritesFull
        tv: FormFactor.isTv
        onSelectTab: (tab) => section.screenState.chooseFavoritesTab(tab)
        onOpenAnime: (index) => section.screenState.openFavoriteTitleAt(index)
        onOpenCharacter: (index) => section.screenState.openFavoriteCharacterAt(index)
        onOpenCollection: section.screenState.openFavoritesCollection()
    }
}
