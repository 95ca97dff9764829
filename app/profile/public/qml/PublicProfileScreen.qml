import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views as Views

// Another user's profile (or the viewer's own, opened by id): a spinner
// while nothing is known, the load error, the hidden page, or the profile
// in the order of its sections, over the user's own background.
Item {
    id: screen
    objectName: "publicProfileScreen"
    property real userId: 0
    property bool fromConversations: false
    // Set by the page frame: leaves the page.
    property var onClose: null
    property real topInset: 0
    property real bottomInset: 0
    // Sections of later pieces; each reads `screenState` (and `compact`).
    property Component achievementsSection: null
    // The game panel of a later area: the owner's flag in the standalone
    // layout, never in the desktop one, whose game column hands it a footer.
    property Component gameActivityPanel: String(profileState.gameActivityPanelView) !== "" ? gamePanelSlot : null
    // qmllint disable unqualified
    Component {
        id: gamePanelSlot
        Loader {
            id: gamePanelLoader
            property Component footer: null
            Component.onCompleted: gamePanelLoader.setSource(screen.screenState.gameActivityPanelView, {
                userId: screen.userId, isOwnProfile: !screen.desktopLayout && screen.screenState.owner
            })
            Binding {
                target: gamePanelLoader.item
                property: "footer"
                value: gamePanelLoader.footer
                when: gamePanelLoader.status === Loader.Ready
            }
        }
    }
    // qmllint enable unqualified
    property Component activityPanel: null
    property Component desktopShowcase: null
    property Component commentsPager: null

    readonly property PublicProfileState screenState: profileState
    readonly property real devicePixelRatio: Screen.devicePixelRatio
    readonly property var layout: PublicProfileRules.layout(FormFactor.isDesktop, profileState.owner, screen.width)
    readonly property bool desktopLayout: screen.layout.desktopLayout
    readonly property bool sideComments: screen.layout.sideComments
    readonly property bool bottomComments: screen.layout.bottomComments
    readonly property bool pagerMode: screen.layout.commentsPager
    readonly property string page: profileState.profileLoading ? "loading"
                                 : !profileState.hasProfile ? "error"
                                 : profileState.hiddenFromViewer ? "hidden" : "profile"
    readonly property string background: {
        // Read first, so the binding follows every rebuild.
        if (profileState.buildGeneration < 0 || backgroundLayer.buildCount < 0) return "";
        return profileState.backgroundPath(AppColors.dark);
    }
    readonly property bool drawsBackground: {
        // Read first, so the binding follows every rebuild.
        if (profileState.buildGeneration < 0) return false;
        return screen.background !== "" && (Views.ProfileViewRules.isVideoFilePath(screen.background)
                                            || !profileState.backdropShows(screen.background));
    }
    readonly property real textScale: Views.ProfileViewRules.denseScreenTextScale(Math.min(screen.width, screen.height),
                                                                                  screen.devicePixelRatio)
    // Dense phone screens draw every text of the page a little smaller.
    AppTextScale.multiplier: screen.textScale

    function goBack() {
        const close = screen.onClose;
        if (close) close();
        else if (screen.StackView.view) screen.StackView.view.pop();
    }

    PublicProfileState {
        id: profileState
        view: screen
        userId: screen.userId
        fromConversations: screen.fromConversations
        // Another page over this one, or the page not shown: no refresh.
        covered: !screen.visible
    }
    // Keeps the decoration catalogue fresh and follows the signed-in account.
    ProfileBackgroundLayerState {
        id: backgroundLayer
        objectName: "publicProfileBackgroundLayer"
    }
    Component.onCompleted: {
        profileState.start();
        backgroundLayer.start();
        screen.loadPage();
    }
    Component.onDestruction: backgroundLayer.dispose()

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
        visible: {
            // Read first, so the binding follows every rebuild.
            if (profileState.buildGeneration < 0) return false;
            return !profileState.hasBackdrop();
        }
    }
    Image {
        objectName: "publicProfileBackground"
        visible: screen.drawsBackground && screen.page !== "loading" && !Views.ProfileViewRules.isVideoFilePath(screen.background)
        anchors.fill: parent
        source: visible ? (Views.ProfileViewRules.isDefaultProfileBackground(screen.background)
                           ? "qrc:/" + screen.background : screen.background) : ""
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: screen.width > screen.height && screen.width >= 900 ? Image.AlignHCenter : Image.AlignLeft
        smooth: false
        asynchronous: true
    }
    Views.ProfileBackdropMedia {
        objectName: "publicProfileBackgroundClip"
        visible: screen.drawsBackground && Views.ProfileViewRules.isVideoFilePath(screen.background)
        anchors.fill: parent
        mediaUrl: visible ? screen.background : ""
        dimStrength: 0
        muted: screen.page === "hidden"
        volume: 0.5
    }
    Rectangle {
        objectName: "publicProfileBackgroundVeil"
        visible: screen.drawsBackground && screen.page !== "loading"
        anchors.fill: parent
        readonly property bool hiddenPage: screen.page === "hidden"
        color: AppColors.dark ? Qt.rgba(0, 0, 0, hiddenPage ? 0.56 : 0.46) : Qt.rgba(1, 1, 1, hiddenPage ? 0.58 : 0.48)
    }

    BusyIndicator {
        objectName: "publicProfileSpinner"
        anchors.centerIn: parent
        visible: screen.page === "loading"
        running: visible
    }
    LoadErrorPanel {
        objectName: "publicProfileLoadError"
        anchors.fill: parent
        visible: screen.page === "error"
        title: qsTr("Не удалось загрузить профиль")
        details: qsTr("Попробуйте открыть страницу ещё раз немного позже.")
        retryEnabled: false
    }
    // The hidden page or the profile page; made again only when the page
    // kind changes, not at every refresh.
    Loader {
        id: pageLoader
        anchors.fill: parent
    }
    onPageChanged: screen.loadPage()
    function loadPage() {
        if (screen.page === "hidden") {
            pageLoader.setSource("HiddenPublicProfilePage.qml", {
                screenState: profileState, devicePixelRatio: screen.devicePixelRatio, topInset: screen.topInset,
                backAction: screen.goBack
            });
        } else if (screen.page === "profile") {
            pageLoader.setSource("PublicProfilePage.qml", {
                screenState: profileState, topInset: screen.topInset, bottomInset: screen.bottomInset,
                achievementsSection: screen.achievementsSection, gameActivityPanel: screen.gameActivityPanel,
                activityPanel: screen.activityPanel,
                desktopShowcase: screen.desktopShowcase, commentsPager: screen.commentsPager,
                backAction: screen.goBack
            });
        } else {
            pageLoader.source = "";
        }
    }
}
