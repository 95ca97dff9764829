import QtQuick
import Quorvinel.Core.Images
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The phone and tablet layout: every section in one list, pulled down to
// refresh.
AppFlickable {
    id: list
    objectName: "profileNarrowList"
    required property UserProfileScreenState screenState
    property Component achievementsSection: null
    property Component gameActivityPanel: null
    property Component listStatisticsSection: null
    property Component favoritesSection: null
    // Clear of the phone's floating navigation bar where it shows.
    property real bottomSpacing: list.FormFactor.navBarContentPadding > 0 ? list.FormFactor.navBarContentPadding + 44 : 24
    readonly property real devicePixelRatio: Screen.devicePixelRatio

    contentHeight: narrowColumn.implicitHeight
    // Pull-to-refresh: released past the top edge.
    onDragEnded: if (list.contentY < -72) list.screenState.requestRefresh()

    Column {
        id: narrowColumn
        x: 16
        width: list.width - 32
        spacing: 14
        Item {
            objectName: "profileHeroArea"
            width: parent.width
            height: ProfileViewRules.headerHeight(FormFactor.isDesktop, FormFactor.isTablet, FormFactor.isTv, list.width,
                                                  Math.min(Screen.width, Screen.height)) + 40
            clip: true
            // The header rounded through the mask: a plain clip cuts only its box.
            RoundedClip {
                id: headerBox
                width: parent.width
                height: parent.height - 40
                radius: 20
                ProfileHeaderMediaArea {
                    anchors.fill: parent
                    screenState: list.screenState
                    screenWidth: list.width
                    devicePixelRatio: list.devicePixelRatio
                    fixedHeight: parent.height
                }
            }
            ProfileHeroCard {
                anchors.bottom: parent.bottom
                width: parent.width
                screenState: list.screenState
                screenWidth: list.width
                devicePixelRatio: list.devicePixelRatio
                backdropSource: headerBox
            }
        }
        ProfilePostsSection { width: parent.width; screenState: list.screenState }
        Loader { width: parent.width; sourceComponent: list.achievementsSection }
        Loader {
            objectName: "profile-game-" + (list.screenState.shownUserId || 0) + "-" + list.screenState.gamePanelGeneration
            width: parent.width
            sourceComponent: list.gameActivityPanel
        }
        Loader { width: parent.width; sourceComponent: list.listStatisticsSection }
        OwnAccountChronicle { width: parent.width; screenState: list.screenState }
        Grid {
            id: activityRow
            readonly property bool stacked: ProfileViewRules.stacksActivityAndFavorites(
                                                narrowColumn.width, list.devicePixelRatio, FormFactor.isTv)
            objectName: activityRow.stacked ? "profileActivityStacked" : "profileActivitySideBySide"
            width: parent.width
            columns: activityRow.stacked ? 1 : 2
            spacing: 12
            // Side by side, both as high as the higher of the two.
            readonly property real favoritesHeight: favoritesLoader.item
                                                    ? (favoritesLoader.item as Item).implicitHeight : 0
            readonly property real rowHeight: Math.max(activityBlock.implicitHeight, activityRow.favoritesHeight)
            ProfileActivityBlock {
                id: activityBlock
                objectName: "profileNarrowActivity"
                width: activityRow.stacked ? activityRow.width : (activityRow.width - 12) / 2
                height: activityRow.stacked ? implicitHeight : activityRow.rowHeight
                screenState: list.screenState
            }
            Loader {
                id: favoritesLoader
                objectName: "profileNarrowFavorites"
                width: activityRow.stacked ? activityRow.width : (activityRow.width - 12) / 2
                height: activityRow.stacked ? activityRow.favoritesHeight : activityRow.rowHeight
                sourceComponent: list.favoritesSection
            }
        }
        ProfileInfoCard { width: parent.width; screenState: list.screenState }
        ProfileActionChip {
            objectName: "profile-logout-safe-area"
            icon: "logout"
            label: "Выйти"
            action: list.screenState.busy ? null : function() { list.screenState.logout(); }
        }
        Item {
            objectName: "profile-bottom-nav-spacer"
            width: 1
            height: list.bottomSpacing
        }
    }
}
