import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The favourites preview that fills its height H: the link takes min(H, 34)
// when the tab has entries, the preview the rest, cross-faded by the tab.
// The layers' components reach this file's ids; they are made in this
// file's context.
// qmllint disable unqualified
Item {
    id: body
    property var animeEntries: []
    property var characterEntries: []
    property string tab: "anime"
    property bool busy: false
    property bool tv: false
    signal openAnime(int index)
    signal openCharacter(int index)
    signal openCollection()
    signal targetFocused(Item target)

    readonly property int count: body.tab === "characters" ? body.characterEntries.length : body.animeEntries.length
    readonly property var metrics: ProfileFavoritesRules.adaptive(body.height, body.count)

    Item {
        id: preview
        objectName: "profile-favorites-adaptive-body"
        visible: body.metrics.previewHeight > 0
        width: body.width
        height: body.metrics.previewHeight
        clip: true
        FavoritesTabLayers {
            anchors.fill: parent
            tab: body.tab
            anime: FavoriteAnimeColumn {
                entries: body.animeEntries
                availableHeight: preview.height
                busy: body.busy
                tv: body.tv
                onOpened: (index) => body.openAnime(index)
                onTargetFocused: (target) => body.targetFocused(target)
            }
            characters: FavoriteCharacterGrid {
                entries: body.characterEntries
                availableHeight: preview.height
                busy: body.busy
                tv: body.tv
                onOpened: (index) => body.openCharacter(index)
                onTargetFocused: (target) => body.targetFocused(target)
            }
        }
    }
    Item {
        visible: body.count > 0
        y: body.metrics.previewHeight
        width: body.width
        height: body.metrics.linkHeight
        clip: true
        OpenCollectionLink {
            tv: body.tv
            onActivated: body.openCollection()
            onTargetFocused: (target) => body.targetFocused(target)
        }
    }
}
