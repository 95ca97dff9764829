import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// A profile's favourites: the header, the tab chips when the host has the
// whole collection, and a preview of the shown tab with the link to the
// collection: two entries (fixed form), or as many as fit a bounded height
// (`fillHeight`). It keeps no state; the host reacts to its signals.
// The layers' and the loader's components reach this file's ids; they are
// made in this file's context.
// qmllint disable unqualified
Item {
    id: block
    objectName: "profile-favorites-block"
    // [{postId, title, poster}] and [{key, name, image, animeTitle}].
    property var animeEntries: []
    property var characterEntries: []
    property string activeTab: "anime"
    // {animeLimit, characterLimit, animeTotal, characterTotal}
    property var limits: ({})
    property bool busy: false
    property bool tabsOffered: false
    property bool fillHeight: false
    property bool tv: false
    signal selectTab(string tab)
    signal openAnime(int index)
    signal openCharacter(int index)
    signal openCollection()
    // A tap target of the block took the focus (a host scrolls it into view).
    signal targetFocused(Item target)

    readonly property string shownTab: block.tabsOffered && block.activeTab === "characters" ? "characters" : "anime"
    readonly property bool charactersShown: block.shownTab === "characters"
    readonly property var entries: block.charactersShown ? block.characterEntries : block.animeEntries
    readonly property int count: block.entries.length
    readonly property bool filling: block.fillHeight && ProfileFavoritesRules.bounded(block.height)
    // Where the body starts: the header, the chips, the busy bar and 10.
    readonly property real headerHeight: Math.max(titleText.implicitHeight, 32)
    readonly property real bodyTop: block.headerHeight + (block.tabsOffered ? 10 + 40 : 0) + (block.busy ? 8 + 2 : 0) + 10
    readonly property real bodyHeight: Math.max(0, block.height - block.bodyTop)
    implicitHeight: block.bodyTop + body.height

    Column {
        id: column
        width: block.width

        Item {
            width: parent.width
            height: block.headerHeight
            AppIcon {
                id: heart
                anchors.verticalCenter: parent.verticalCenter
                name: "favorite"
                size: 20
                color: "#FF5C8A"
            }
            Text {
                id: titleText
                x: heart.width + 8
                width: parent.width - x - (swap.visible ? swap.width + 6 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Избранное")
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            FocusableTapCard {
                id: swap
                objectName: "profile-favorites-swap"
                visible: block.tabsOffered
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                borderRadius: 16
                tapAction: function() { block.selectTab(block.charactersShown ? "anime" : "characters"); }
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Переключить коллекцию")
                ToolTip.visible: swap.hovered
                ToolTip.text: qsTr("Переключить коллекцию")
                AppIcon {
                    x: 6
                    y: 6
                    name: "swap_horiz"
                    size: 20
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
        Item { width: 1; height: block.tabsOffered ? 10 : 0 }
        FavoritesTabSwitch {
            visible: block.tabsOffered
            width: parent.width
            height: visible ? 40 : 0
            tab: block.shownTab
            titleCount: ProfileFavoritesRules.chipCount(block.animeEntries.length, Number(block.limits.animeTotal ?? 0))
            characterCount: ProfileFavoritesRules.chipCount(block.characterEntries.length,
                                                            Number(block.limits.characterTotal ?? 0))
            tv: block.tv
            onSelected: (tab) => block.selectTab(tab)
            onTargetFocused: (target) => block.targetFocused(target)
        }
        Item { width: 1; height: block.busy ? 8 : 0 }
        Rectangle {
            objectName: "profile-favorites-busy"
            visible: block.busy
            width: parent.width
            height: visible ? 2 : 0
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
            clip: true
            Rectangle {
                id: busyRunner
                width: parent.width * 0.3
                height: 2
                color: AppColors.primary
                // On the UI thread, as every loop of the app (see ImageLoadingRing).
                NumberAnimation on x {
                    running: block.busy && block.visible && MotionPolicy.animationsEnabled
                    from: -busyRunner.width
                    to: block.width
                    duration: 1100
                    loops: Animation.Infinite
                }
            }
        }
    }

    Item {
        id: body
        y: block.bodyTop
        width: block.width
        height: block.filling ? block.bodyHeight : fixedBody.height + (block.count > 0 ? 2 + link.height : 0)

        // The fixed form: the first two entries and the link 2 below.
        FavoritesTabLayers {
            id: fixedBody
            objectName: "profile-favorites-fixed-body"
            visible: !block.filling
            width: parent.width
            height: implicitHeight
            tab: block.shownTab
            anime: FavoriteAnimeList {
                entries: block.filling ? [] : block.animeEntries.slice(0, 2)
                busy: block.busy
                tv: block.tv
                onOpened: (index) => block.openAnime(index)
                onTargetFocused: (target) => block.targetFocused(target)
            }
            characters: FavoriteCharacterRow {
                entries: block.filling ? [] : block.characterEntries.slice(0, 2)
                busy: block.busy
                tv: block.tv
                onOpened: (index) => block.openCharacter(index)
                onTargetFocused: (target) => block.targetFocused(target)
            }
        }
        Loader {
            id: link
            active: !block.filling && block.count > 0
            y: fixedBody.height + 2
            sourceComponent: OpenCollectionLink {
                tv: block.tv
                onActivated: block.openCollection()
                onTargetFocused: (target) => block.targetFocused(target)
            }
        }

        // The filling form: as many entries as the height holds.
        Loader {
            active: block.filling
            width: parent.width
            height: parent.height
            sourceComponent: ProfileFavoritesAdaptiveBody {
                animeEntries: block.animeEntries
                characterEntries: block.tabsOffered ? block.characterEntries : []
                tab: block.shownTab
                busy: block.busy
                tv: block.tv
                onOpenAnime: (index) => block.openAnime(index)
                onOpenCharacter: (index) => block.openCharacter(index)
                onOpenCollection: block.openCollection()
                onTargetFocused: (target) => block.targetFocused(target)
            }
        }
    }
}
