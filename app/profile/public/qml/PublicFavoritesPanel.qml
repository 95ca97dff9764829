pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views as Views

// The favourites of another user: the closed placeholder when the lists are
// kept from this viewer, else the favourites section (a later piece, placed
// through `section`, which reads `screenState`, `desktop` and `raw`), or
// until it lands the titles, the tab chips and the collection button.
Item {
    id: panel
    objectName: "publicFavoritesPanel"
    required property PublicProfileState screenState
    property bool desktop: false
    property bool raw: false
    property Component section: null
    readonly property var placeholderText: panel.screenState.favoritesPlaceholder
    readonly property bool placeholder: panel.placeholderText !== undefined && panel.placeholderText !== null
    readonly property bool backdrop: {
        // Read first, so the binding follows every rebuild.
        if (panel.screenState.buildGeneration < 0) return false;
        return panel.screenState.cardsUnderBackdrop();
    }

    implicitHeight: panel.placeholder ? hidden.implicitHeight
                  : panel.section ? loader.implicitHeight + (panel.raw ? 0 : 32) : column.implicitHeight + 32

    HiddenSectionCard {
        id: hidden
        visible: panel.placeholder
        width: panel.width
        text: panel.placeholder ? panel.placeholderText : ""
        bare: panel.raw
        backdrop: panel.backdrop
    }
    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !panel.placeholder && !panel.raw
        backdrop: panel.backdrop
    }
    Loader {
        id: loader
        x: panel.raw ? 0 : 16
        y: panel.raw ? 0 : 16
        width: panel.width - 2 * x
        active: !panel.placeholder && panel.section !== null
        sourceComponent: panel.section
    }
    Column {
        id: column
        visible: !panel.placeholder && !panel.section
        x: 16
        y: 16
        width: panel.width - 32
        spacing: 8
        Text {
            text: qsTr("Избранное")
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Row {
            spacing: 8
            visible: panel.screenState.favoritesFull
            Repeater {
                model: ["anime", "characters"]
                delegate: Views.ProfileActionChip {
                    id: tabChip
                    required property string modelData
                    objectName: "favoritesTab-" + tabChip.modelData
                    icon: tabChip.modelData === "anime" ? "movie" : "face"
                    label: tabChip.modelData === "anime" ? "Аниме" : "Герои"
                    opacity: panel.screenState.favoritesTab === tabChip.modelData ? 1 : 0.6
                    action: function() { panel.screenState.switchFavoritesTab(tabChip.modelData); }
                }
            }
        }
        Repeater {
            model: panel.screenState.favoritesTab === "characters" ? panel.screenState.favoriteCharacters
                                                                    : panel.screenState.favoriteAnime
            delegate: Text {
                id: entry
                required property var modelData
                required property int index
                width: column.width
                text: (entry.index + 1) + ". " + (entry.modelData.title !== undefined ? entry.modelData.title
                                                                                       : entry.modelData.name)
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                elide: Text.ElideRight
                textFormat: Text.PlainText
                TapHandler { onTapped: panel.screenState.openFavoriteAnime(entry.modelData.postId) }
            }
        }
        Views.ProfileActionChip {
            objectName: "openFavoritesCollection"
            icon: "collections_bookmark"
            label: "Любимая коллекция"
            action: function() { panel.screenState.openFavoritesCollection(); }
        }
    }
}
