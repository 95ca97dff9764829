import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The desktop layout: the main column beside the side rail, which holds the
// posts, the activity, the favourites and the information card.
Row {
    id: layout
    required property UserProfileScreenState screenState
    property Component desktopHero: null
    property Component achievementsSection: null
    property Component gameActivityPanel: null
    property Component listStatisticsSection: null
    property Component favoritesSection: null
    readonly property real devicePixelRatio: Screen.devicePixelRatio

    AppFlickable {
        id: main
        objectName: "profileDesktopMain"
        width: layout.width - rail.width
        height: layout.height
        contentHeight: mainColumn.implicitHeight + 24
        Column {
            id: mainColumn
            x: 24
            y: 16
            width: main.width - 48
            spacing: 14
            ProfileDesktopTopBar {
                width: mainColumn.width
                screenState: layout.screenState
            }
            Loader {
                width: mainColumn.width
                visible: layout.desktopHero !== null
                sourceComponent: layout.desktopHero
            }
            ProfileDesktopHeroSection {
                visible: layout.desktopHero === null
                width: mainColumn.width
                screenState: layout.screenState
                achievementsSection: layout.achievementsSection
                devicePixelRatio: layout.devicePixelRatio
            }
            Loader {
                objectName: "profile-game-" + (layout.screenState.shownUserId || 0) + "-"
                            + layout.screenState.gamePanelGeneration
                width: mainColumn.width
                sourceComponent: layout.gameActivityPanel
            }
            Loader { width: mainColumn.width; sourceComponent: layout.listStatisticsSection }
            OwnAccountChronicle { width: mainColumn.width; screenState: layout.screenState }
            ProfileActionChip {
                objectName: "profile-logout-safe-area"
                icon: "logout"
                label: "Выйти"
                action: layout.screenState.busy ? null : function() { layout.screenState.logout(); }
            }
            Item {
                objectName: "profile-bottom-nav-spacer"
                width: 1
                height: 24
            }
        }
    }
    ProfileSideRail {
        id: rail
        height: layout.height
        screenState: layout.screenState
        favoritesSection: layout.favoritesSection
    }
}
