import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core
import Quorvinel.Core.Ui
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

    onTvChanged: RootViewRules.applyImageCacheProfile(root.tv)
    Component.onCompleted: {
        RootViewRules.applyImageCacheProfile(root.tv);
        RootViewRules.navigator = navigator;
    }

    DesktopTopBar {
        id: topBar
        anchors.fill: parent
        hidden: root.mediaFullscreen

        TapOutsideUnfocus {
            anchors.fill: parent

            // The backdrop frame: pages below draw over the app's backdrop.
            AppBackdropScope {
                objectName: "appBackdrop"
                anchors.fill: parent
                clip: root.scaled

                AppLayoutScope {
                    id: layoutScope
                    objectName: "appLayoutScope"
                    anchors.fill: parent
                    interfaceScale: root.interfaceScale
                    fontScale: AppSettings.fontScale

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
                            anchors.fill: parent
                            initialItem: bootScreen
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

    Component {
        id: bootScreen
        StartupLoaderScreen {
            objectName: "startupLoaderScreen"
            dark: AppThemeController.darkMode
        }
    }
    Component {
        id: rootShell
        RootShellSwitch {
            objectName: "rootShellSwitch"
            navigator: RootViewRules.navigator as StackView
        }
    }
    Connections {
        target: navigator.currentItem
        ignoreUnknownSignals: true
        function onBootFinished() { root.bootFinished = true }
    }
    onBootFinishedChanged: {
        if (root.bootFinished)
            navigator.replace(null, rootShell);
    }
}
