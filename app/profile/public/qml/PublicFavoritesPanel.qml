import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// The favourites of another user: the closed placeholder when the lists are
// kept from this viewer, else the favourites block, filling its height in
// the desktop dashboard.
Item {
    id: panel
    objectName: "publicFavoritesPanel"
    required property PublicProfileState screenState
    property bool desktop: false
    property bool raw: false
    readonly property var placeholderText: panel.screenState.favoritesPlaceholder
    readonly property bool placeholder: panel.placeholderText !== undefined && panel.placeholderText !== null
    readonly property bool backdrop: {
        // Read first, so the binding follows every rebuild.
        if (panel.screenState.buildGeneration < 0) return false;
        return panel.screenState.cardsUnderBackdrop();
    }
    readonly property real inset: panel.raw ? 0 : 16

    implicitHeight: panel.placeholder ? hidden.implicitHeight : favorites.implicitHeight + 2 * panel.inset

    HiddenSectionCard {
        id: hidden
        visible: panel.placeholder
        width: panel.width
        // The desktop slot is filled, its pill in the middle.
        height: panel.desktop ? Math.max(panel.height, implicitHeight) : implicitHeight
        title: "Избранное"
        text: panel.placeholder ? panel.placeholderText : ""
        bare: panel.raw
        backdrop: panel.backdrop
    }
    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !panel.placeholder && !panel.raw
        backdrop: panel.backdrop
    }
    ProfileFavoritesBlock {
        id: favorites
        visible: !panel.placeholder
        x: panel.inset
        y: panel.inset
        width: panel.width - 2 * panel.inset
        height: panel.desktop ? Math.max(0, panel.height - 2 * panel.inset) : implicitHeight
        fillHeight: panel.desktop
        animeEntries: panel.screenState.favoriteAnime
        characterEntries: panel.screenState.favoriteCharacters
        activeTab: panel.screenState.favoritesTab
        limits: panel.screenState.favoritesLimits
        busy: panel.screenState.favoritesBusy
        tabsOffered: panel.screenState.favoritesFull
        tv: FormFactor.isTv
        onSelectTab: (tab) => panel.screenState.switchFavoritesTab(tab)
        onOpenAnime: (index) => panel.screenState.openFavoriteAnime(panel.screenState.favoriteAnime[index].postId)
        onOpenCharacter: (index) => panel.screenState.openFavoriteAnime(
                             panel.screenState.favoriteCharacters[index].postId)
        onOpenCollection: panel.screenState.openFavoritesCollection()
    }
}
