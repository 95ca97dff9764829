import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// The root of the view tree. The window owns the size; the root fills it and
// follows the theme and the app language. The boot screen is its first view;
// when the boot finishes the app's navigator, with the root shell as its
// first page, fades in over it and the boot screen goes.
Rectangle {
    id: root
    objectName: "appRoot"
    color: AppThemeController.darkMode ? "#0e1014" : "#f4f5f7"

    property bool bootFinished: false
    property bool bootScreenGone: false

    // Until the interface scale is computed the root publishes scale 1 and
    // the window's size; the views below read the real size through it.
    AppLayoutScope {
        id: layoutScope
        objectName: "appLayoutScope"
        anchors.fill: parent
        interfaceScale: 1
        fontScale: 1

        Loader {
            id: bootLoader
            objectName: "bootLoader"
            anchors.fill: parent
            active: !root.bootScreenGone
            sourceComponent: StartupLoaderScreen {
                objectName: "startupLoaderScreen"
                dark: AppThemeController.darkMode
            }
        }

        Connections {
            target: bootLoader.item
            function onBootFinished() { root.bootFinished = true }
        }

        Loader {
            id: shellLoader
            objectName: "shellLoader"
            anchors.fill: parent
            active: root.bootFinished
            opacity: 0
            onLoaded: fadeIn.start()
            sourceComponent: StackView {
                id: appNavigator
                objectName: "appNavigator"
                initialItem: RootShellSwitch {
                    objectName: "rootShellSwitch"
                    navigator: appNavigator
                }
            }
        }

        NumberAnimation {
            id: fadeIn
            target: shellLoader
            property: "opacity"
            to: 1
            duration: 180
            onFinished: root.bootScreenGone = true
        }
    }
}
