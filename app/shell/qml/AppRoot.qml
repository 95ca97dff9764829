import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Backdrop
import Quorvinel.Shell.RootView

// The root app view: the process-wide navigator (boot screen first, then
// the root shell) inside the interface scaling and the shell layers: the
// backdrop, tap-to-unfocus and the desktop top bar. The page is laid out at
// the scaled size and stretched from the top centre to the real window.
Rectangle {
    id: root
    objectName: "appRoot"
    color: AppColors.pageBackground
    Behavior on color { ColorAnimation { duration: 200 } }

    property bool bootFinished: false
    readonly property bool mediaFullscreen: MediaFullscreenRegistry.active
    readonly property bool tv: root.FormFactor.isTv
    readonly property real interfaceScale: RootViewRules.interfaceScale(
        root.width, root.height, AppSettings.interfaceScale, root.tv, root.mediaFullscreen,
        root.FormFactor.isPhone || AppSettings.uiMode === AppUi.Mobile, root.FormFactor.isTablet)
    readonly property bool scaled: RootViewRules.isScaled(root.interfaceScale)
    readonly property bool slide: RootViewRules.pageTransition === "slide"
    readonly property bool upwards: RootViewRules.pageTransition === "fadeUpwards"
    readonly property int transitionDuration: 240

    onTvChanged: RootViewRules.applyImageCacheProfile(root.tv)
    Component.onCompleted: {
        RootViewRules.applyImageCacheProfile(root.tv);
        RootViewRules.navigator = navigator;
    }

    DesktopTopBar {
        id: topBar
        anchors.fill: parent
        hidden: root.mediaFullscreen
        // While a part floats above it (SceneFloat) and cannot go to a
        // window of its own, the still content is drawn once into a texture
        // and copied for each of the part's frames.
        layer.enabled: SceneFloatLayer.layered

        TapOutsideUnfocus {
            anchors.fill: parent

            // The backdrop frame: pages below draw over the app's backdrop.
            AppBackdropFrame {
                anchors.fill: parent

                AppLayoutScope {
                    id: layoutScope
                    objectName: "appLayoutScope"
                    anchors.fill: parent
                    interfaceScale: root.interfaceScale
                    fontScale: AppSettings.fontScale
                    tv: root.tv
                    tvUiScale: root.FormFactor.tvUiScale
                    mediaFullscreen: root.mediaFullscreen

                    Item {
                        id: page
                        objectName: "appScaledPage"
                        width: layoutScope.scaledWidth
                        height: layoutScope.scaledHeight
                        x: (layoutScope.width - page.width) / 2
                        transformOrigin: Item.Top
                        scale: root.scaled ? root.interfaceScale : 1

                        StackView {
                            id: navigator
                            objectName: "appNavigator"
                            // The side safe area of landscape windows; never top or bottom.
                            anchors.fill: parent
                            anchors.leftMargin: layoutScope.sideSafeLeft
                            anchors.rightMargin: layoutScope.sideSafeRight
                            initialItem: bootScreen
                            // One transition per platform group: a zoom with a fade on
                            // Windows and Linux, fading upwards on Android, a slide on Apple's.
                            pushEnter: root.slide ? slidePushEnter : (root.upwards ? upwardsEnter : zoomPushEnter)
                            pushExit: root.slide ? slidePushExit : (root.upwards ? upwardsStay : zoomPushExit)
                            // A page that names its own exit (a conversation switched to
                            // from the rail) leaves by it, over the page beneath shown at
                            // once. The navigator reads these as the pop begins, while
                            // the leaving page is still the current one.
                            readonly property int backFadeMs: RootViewRules.backFadeOf(navigator.currentItem)
                            // The length of the last such fade: kept while the page
                            // beneath becomes current in the middle of it.
                            property int backFadeLength: 1
                            onBackFadeMsChanged: if (navigator.backFadeMs > 0) navigator.backFadeLength = navigator.backFadeMs
                            popEnter: navigator.backFadeMs >= 0 ? backReveal
                                                                : (root.slide ? slidePopEnter : (root.upwards ? upwardsStay : zoomPopEnter))
                            popExit: navigator.backFadeMs > 0 ? backFadeOut
                                                              : (navigator.backFadeMs === 0 ? backCut
                                                                                            : (root.slide ? slidePopExit : (root.upwards ? upwardsExit : zoomPopExit)))
                            replaceEnter: Transition {
                                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 }
                            }
                            replaceExit: Transition {
                                PauseAnimation { duration: 180 }
                            }
                            onDepthChanged: RootViewRules.publishNavigationAfterFrame(navigator)
                            onCurrentItemChanged: RootViewRules.publishNavigationAfterFrame(navigator)
                        }
                    }
                }
            }
        }
    }

    // Parts that keep moving over still content are drawn here.
    Item {
        id: floatLayer
        objectName: "appFloatLayer"
        anchors.fill: parent
        Component.onCompleted: SceneFloatLayer.layer = floatLayer
    }

    PageFocusKeeper {
        navigator: navigator
    }

    // A switch between dark and light fades the old theme's picture out over
    // 200 ms above everything, popups included; it takes no input.
    ThemeCrossFade {
        id: themeFade
        objectName: "themeCrossFade"
        // Beside the popups' layer, above it, once the root is in its window.
        parent: root.Window.window ? root.Window.window.contentItem : root
        anchors.fill: parent
        z: 2000000
        opacity: 0
        visible: themeFade.holding
        onPictureTaken: themeFadeOut.restart()
        NumberAnimation {
            id: themeFadeOut
            target: themeFade
            property: "opacity"
            from: 1
            to: 0
            duration: 200
            onFinished: themeFade.release()
        }
    }

    Transition {
        id: zoomPushEnter
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: zoomPushExit
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 1.05; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: zoomPopEnter
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1.05; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: zoomPopExit
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 1; to: 0.92; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: backFadeOut
        objectName: "appNavigatorBackFade"
        // The entry's ease-out cubic run backwards: opacity follows the curve
        // from 1 down to 0 (the curve flipped on both axes).
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: navigator.backFadeLength
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.645, 0.0, 0.785, 0.39, 1.0, 1.0]
        }
    }
    Transition {
        id: backCut
        objectName: "appNavigatorBackCut"
    }
    // The page beneath as it rests, whatever the page over it left it at.
    Transition {
        id: backReveal
        objectName: "appNavigatorBackReveal"
        NumberAnimation { properties: "opacity,scale"; to: 1; duration: 0 }
        NumberAnimation { properties: "x,y"; to: 0; duration: 0 }
    }
    Transition {
        id: upwardsEnter
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.transitionDuration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "y"; from: navigator.height * 0.25; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: upwardsExit
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.transitionDuration; easing.type: Easing.InCubic }
        NumberAnimation { property: "y"; from: 0; to: navigator.height * 0.25; duration: root.transitionDuration; easing.type: Easing.InCubic }
    }
    Transition {
        id: upwardsStay
        PauseAnimation { duration: root.transitionDuration }
    }
    Transition {
        id: slidePushEnter
        NumberAnimation { property: "x"; from: navigator.width; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slidePushExit
        NumberAnimation { property: "x"; from: 0; to: -navigator.width * 0.3; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slidePopEnter
        NumberAnimation { property: "x"; from: -navigator.width * 0.3; to: 0; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slidePopExit
        NumberAnimation { property: "x"; from: 0; to: navigator.width; duration: root.transitionDuration; easing.type: Easing.OutCubic }
    }

    Component {
        id: bootScreen
        StartupLoaderScreen {
            objectName: "startupLoaderScreen"
            dark: AppThemeController.darkMode
        }
    }
    // The root shell's views are most of the app's: they are compiled after
    // the first frame, on the engine's loader thread while the boot screen
    // shows, so the first frame waits for the boot screen's views alone. A
    // start that draws no frame (hidden, windowless) loads them once the
    // boot has finished and the start has come to its first frame's point.
    property Component rootShell: null
    property bool rootShellShown: false
    readonly property bool rootShellReady: root.rootShell !== null && root.rootShell.status === Component.Ready
    function loadRootShell() {
        if (root.rootShell === null)
            root.rootShell = Qt.createComponent("RootShellSwitch.qml", Component.Asynchronous, root);
    }
    // The shell is made by incubation, a slice at a time, hidden in the
    // navigator while the boot screen goes on; once whole it replaces the
    // boot screen, which sizes it as a page it made itself (the home
    // screen's bars take their layout at that size). Made in one go, it
    // held the interface thread for the whole of its tree.
    property var rootShellIncubator: null
    function showRootShell() {
        if (!root.bootFinished || !root.rootShellReady || root.rootShellShown || root.rootShellIncubator)
            return;
        const incubator = root.rootShell.incubateObject(navigator, {
            objectName: "rootShellSwitch",
            navigator: navigator,
            visible: false
        }, Qt.Asynchronous);
        root.rootShellIncubator = incubator;
        if (incubator.status === Component.Loading)
            incubator.onStatusChanged = function(status) { root.rootShellMade(incubator); };
        else
            root.rootShellMade(incubator);
    }
    // The window's own slices come one a frame, and the boot screen's frames
    // are slow under a software renderer: the shell gets one each turn.
    IncubationPump {
        objectName: "rootShellPump"
        running: root.rootShellIncubator !== null && !root.rootShellShown
    }
    function rootShellMade(incubator) {
        if (incubator.status !== Component.Ready) {
            console.error("The root shell could not be made");
            return;
        }
        root.rootShellShown = true;
        navigator.replace(null, incubator.object);
    }
    onRootShellReadyChanged: root.showRootShell()
    Connections {
        target: root.rootShell
        function onStatusChanged() {
            if (root.rootShell.status === Component.Error)
                console.error(root.rootShell.errorString());
        }
    }
    Connections {
        target: root.Window.window
        enabled: root.rootShell === null
        function onFrameSwapped() { root.loadRootShell() }
    }
    Connections {
        target: navigator.currentItem
        ignoreUnknownSignals: true
        function onBootFinished() { root.bootFinished = true }
    }
    // A boot over before the first frame is drawn leaves the compile to
    // that frame: begun at the boot's end, it took the cores the render
    // thread drew the boot screen's first frame with.
    readonly property bool rootShellMayLoad: root.bootFinished && RootViewRules.firstFrameDrawn
    onRootShellMayLoadChanged: {
        if (root.rootShellMayLoad)
            root.loadRootShell();
    }
    onBootFinishedChanged: {
        if (root.bootFinished)
            root.showRootShell();
    }
}
