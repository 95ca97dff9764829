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
    // Sections of later subsystems; placeholders until they register. The
    // own sections are made by the layouts' loaders in this file's context.
    // qmllint disable unqualified
    property Component achievementsSection: Component {
        ProfileAchievementsSection { screenState: profileState; compact: screen.desktop }
    }
    // The game panel of a later area; a new user or panel generation makes
    // a fresh one, which loads again.
    property Component gameActivityPanel: String(profileState.gameActivityPanelView) !== "" ? gamePanelSlot : null
    Component {
        id: gamePanelSlot
        Loader {
            id: gamePanelLoader
            readonly property string panelKey: "profile-game-" + (profileState.shownUserId || 0) + "-"
                                               + profileState.gamePanelGeneration
            onPanelKeyChanged: gamePanelLoader.load()
            Component.onCompleted: gamePanelLoader.load()
            function load() {
                gamePanelLoader.source = "";
                gamePanelLoader.setSource(profileState.gameActivityPanelView,
                          { userId: Number(profileState.shownUserId || 0), isOwnProfile: true });
            }
        }
    }
    property Component listStatisticsSection: Component {
        ProfileListStatisticsSection { screenState: profileState }
    }
    property Component favoritesSection: Component {
        ProfileFavoritesSection { screenState: profileState }
    }
    // qmllint enable unqualified
    property Component desktopHero: null
    readonly property UserProfileScreenState screenState: profileState
    readonly property bool desktop: FormFactor.isDesktop
    // The screen's pixel ratio (a test may give another).
    property real devicePixelRatio: Screen.devicePixelRatio
    readonly property real textScale: FormFactor.isTv ? 1
        : ProfileViewRules.denseScreenTextScale(Math.min(screen.width, screen.height), screen.devicePixelRatio)
    // Dense phone screens draw every text of the page a little smaller.
    AppTextScale.multiplier: screen.textScale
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
        screen.loadLayout();
        profileState.setShown(screen.visible);
        profileState.updateBackdropSound(screen.background, screen.visible);
    }

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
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

    // The layout of the form factor; made again when it changes.
    Loader {
        id: layoutLoader
        anchors.fill: parent
    }
    onDesktopChanged: screen.loadLayout()
    function loadLayout() {
        const sections = {
            screenState: profileState,
            gameActivityPanel: screen.gameActivityPanel,
            listStatisticsSection: screen.listStatisticsSection,
            favoritesSection: screen.favoritesSection
        };
        if (screen.desktop) {
            sections.desktopHero = screen.desktopHero;
            sections.achievementsSection = screen.achievementsSection;
            layoutLoader.setSource("ProfileDesktopLayout.qml", sections);
        } else {
            sections.achievementsSection = screen.achievementsSection;
            layoutLoader.setSource("ProfileNarrowLayout.qml", sections);
        }
    }
}
