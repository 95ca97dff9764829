import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The signed-in user's own profile: the narrow list of sections, or on the
// desktop the main column beside the side rail, over the account's own
// background.
Item {
    id: screen
    property int refreshCounter: 0
    // Sections of later subsystems; placeholders until they register.
    property Component achievementsSection: null
    property Component gameActivityPanel: null
    property Component listStatisticsSection: null
    property Component chronicleCard: null
    property Component favoritesSection: null
    property Component desktopHero: null
    readonly property UserProfileScreenState screenState: profileState
    readonly property bool desktop: FormFactor.isDesktop
    readonly property real devicePixelRatio: Screen.devicePixelRatio
    readonly property real textScale: FormFactor.isTv ? 1
        : ProfileViewRules.denseScreenTextScale(Math.min(screen.width, screen.height), screen.devicePixelRatio)
    readonly property string background: {
        profileState.buildGeneration;
        return profileState.backgroundPath(AppColors.dark);
    }
    readonly property bool drawsBackground: screen.background !== "" && !profileState.backdropShows(screen.background)

    UserProfileScreenState {
        id: profileState
        view: screen
        rootRefreshCounter: screen.refreshCounter
    }
    onVisibleChanged: {
        profileState.setShown(screen.visible);
        profileState.updateBackdropSound(screen.background, screen.visible);
    }
    Component.onCompleted: {
        profileState.setShown(screen.visible);
        profileState.updateBackdropSound(screen.background, screen.visible);
    }

    Rectangle {
        anchors.fill: parent
        color: AppColors.pageBackground
        visible: !profileState.hasBackdrop()
    }
    Image {
        objectName: "profileBackground"
        visible: screen.drawsBackground && !ProfileViewRules.isVideoFilePath(screen.background)
        anchors.fill: parent
        source: visible ? (ProfileViewRules.isDefaultProfileBackground(screen.background)
                           ? "qrc:/" + screen.background : screen.background) : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: screen.width > screen.height && screen.width >= 900 ? Image.AlignHCenter : Image.AlignLeft
        smooth: false
        asynchronous: true
    }
    Rectangle {
        objectName: "profileBackgroundVeil"
        visible: screen.drawsBackground
        anchors.fill: parent
        color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.46) : Qt.rgba(1, 1, 1, 0.48)
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.desktop ? desktopLayout : narrowLayout
    }

    Component {
        id: narrowLayout
        AppFlickable {
            id: list
            objectName: "profileNarrowList"
            contentHeight: narrowColumn.implicitHeight
            // Pull-to-refresh: released past the top edge.
            onDragEnded: if (list.contentY < -72) profileState.requestRefresh()
            Column {
                id: narrowColumn
                x: 16
                width: list.width - 32
                spacing: 14
                Item {
                    objectName: "profileHeroArea"
                    width: parent.width
                    height: 200
                    clip: true
                    Rectangle {
                        width: parent.width
                        height: parent.height - 40
                        radius: 20
                        color: AppColors.secondaryContainer
                    }
                    ProfileHeroCard {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        screenState: profileState
                        screenWidth: screen.width
                        devicePixelRatio: screen.devicePixelRatio
                    }
                }
                ProfilePostsSection { width: parent.width; screenState: profileState }
                Loader { width: parent.width; sourceComponent: screen.achievementsSection }
                Loader {
                    objectName: "profile-game-" + (profileState.shownUserId || 0) + "-" + profileState.gamePanelGeneration
                    width: parent.width
                    sourceComponent: screen.gameActivityPanel
                }
                Loader { width: parent.width; sourceComponent: screen.listStatisticsSection }
                Loader { objectName: "owner-account-chronicle"; width: parent.width; sourceComponent: screen.chronicleCard }
                Grid {
                    readonly property bool stacked: ProfileViewRules.stacksActivityAndFavorites(
                                                        parent.width, screen.devicePixelRatio, FormFactor.isTv)
                    objectName: stacked ? "profileActivityStacked" : "profileActivitySideBySide"
                    width: parent.width
                    columns: stacked ? 1 : 2
                    spacing: 12
                    ProfileActivityBlock {
                        width: parent.stacked ? parent.width : (parent.width - 12) / 2
                        screenState: profileState
                    }
                    Loader {
                        width: parent.stacked ? parent.width : (parent.width - 12) / 2
                        sourceComponent: screen.favoritesSection
                    }
                }
                ProfileInfoCard { width: parent.width; screenState: profileState }
                ProfileActionChip {
                    objectName: "profile-logout-safe-area"
                    icon: "logout"
                    label: "Выйти"
                    action: profileState.busy ? null : function() { profileState.logout(); }
                }
                Item {
                    objectName: "profile-bottom-nav-spacer"
                    width: 1
                    height: 24
                }
            }
        }
    }

    Component {
        id: desktopLayout
        Row {
            AppFlickable {
                id: main
                objectName: "profileDesktopMain"
                width: parent.width - rail.width
                height: parent.height
                contentHeight: mainColumn.implicitHeight + 24
                Column {
                    id: mainColumn
                    x: 24
                    y: 16
                    width: main.width - 48
                    spacing: 14
                    Loader {
                        width: parent.width
                        sourceComponent: screen.desktopHero !== null ? screen.desktopHero : desktopHeroStandIn
                    }
                    Loader {
                        objectName: "profile-game-" + (profileState.shownUserId || 0) + "-" + profileState.gamePanelGeneration
                        width: parent.width
                        sourceComponent: screen.gameActivityPanel
                    }
                    Loader { width: parent.width; sourceComponent: screen.listStatisticsSection }
                    Loader { objectName: "owner-account-chronicle"; width: parent.width; sourceComponent: screen.chronicleCard }
                    ProfileActionChip {
                        objectName: "profile-logout-safe-area"
                        icon: "logout"
                        label: "Выйти"
                        action: profileState.busy ? null : function() { profileState.logout(); }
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
                height: parent.height
                screenState: profileState
                favoritesSection: screen.favoritesSection
            }
        }
    }
    // Until the desktop hero section arrives, the hero card stands in for it.
    Component {
        id: desktopHeroStandIn
        ProfileHeroCard {
            screenState: profileState
            screenWidth: screen.width
            devicePixelRatio: screen.devicePixelRatio
        }
    }
}
