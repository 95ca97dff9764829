import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's favourites: the favourites block with the two tabs when
// the whole collection is known, busy while the first load or a tab change
// runs, and the way into the collection. A tile that takes the focus is
// scrolled into the page's view, so keys never leave it below the edge.
ProfileSectionCard {
    id: section
    objectName: "profileFavoritesSection"
    required property UserProfileScreenState screenState

    function enclosingFlickable() {
        for (let p = section.parent; p; p = p.parent) {
            if (p.contentY !== undefined && p.contentItem !== undefined && p.flickableDirection !== undefined)
                return p
        }
        return null
    }

    // The target waits for the next frame, when the focus change has been
    // laid out, and then stands at 0.12 of the page's height (the page's ends
    // bound the move).
    property Item pendingTarget: null
    function scrollFavoritesIntoView(target) {
        section.pendingTarget = target
        if (section.Window.window) section.Window.window.update()
    }
    function placeInView(target) {
        const flick = section.enclosingFlickable()
        if (!flick || !target || !target.visible) return
        const top = target.mapToItem(flick.contentItem, 0, 0).y
        const wanted = top - 0.12 * Math.max(0, flick.height - target.height)
        const first = flick.originY - flick.topMargin
        const last = Math.max(first, flick.originY + flick.contentHeight + flick.bottomMargin - flick.height)
        favoritesScroll.stop()
        favoritesScroll.target = flick
        favoritesScroll.to = Math.max(first, Math.min(last, wanted))
        favoritesScroll.start()
    }
    Connections {
        target: section.pendingTarget ? section.Window.window : null
        function onFrameSwapped() {
            const target = section.pendingTarget
            section.pendingTarget = null
            section.placeInView(target)
        }
    }

    NumberAnimation {
        id: favoritesScroll
        property: "contentY"
        duration: MotionPolicy.animationsEnabled ? 220 : 0
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }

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
        onTargetFocused: (target) => section.scrollFavoritesIntoView(target)
    }
}
