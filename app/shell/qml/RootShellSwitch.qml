import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// Shown once the boot has finished; re-reads the form factor on every
// settings change: on TV the TV shell (registered by the TV area under
// "tvRootShell"), on the desktop the desktop shell around the root screen,
// else the root screen itself.
Item {
    id: shell
    // The app's navigator, handed to the root screen.
    property StackView navigator: null
    readonly property string shellKind: FormFactor.isTv ? "tv" : (FormFactor.isDesktop ? "desktop" : "root")
    readonly property url tvShellSource: RootTabScreens.sourceFor("tvRootShell")
    readonly property bool tvShell: shell.shellKind === "tv" && String(shell.tvShellSource) !== ""

    Loader {
        id: shellLoader
        objectName: "rootShellLoader"
        anchors.fill: parent
        active: !shell.tvShell
        focus: !shell.tvShell
        sourceComponent: shell.shellKind === "desktop" ? desktopShell : rootScreen
        onLoaded: {
            const root = shellLoader.item as LegacyRootScreen;
            if (root)
                root.navigator = Qt.binding(function() { return shell.navigator; });
            const desktop = shellLoader.item as DesktopRootShell;
            if (desktop)
                desktop.navigator = Qt.binding(function() { return shell.navigator; });
        }
    }
    Loader {
        id: tvLoader
        objectName: "tvShellLoader"
        anchors.fill: parent
        active: shell.tvShell
        focus: true
        source: shell.tvShell ? shell.tvShellSource : ""
        onLoaded: {
            if ("current" in tvLoader.item)
                tvLoader.item.current = Qt.binding(function() {
                    return !shell.navigator || shell.navigator.depth <= 1;
                });
        }
    }

    // After the first frame, while the shell is still there: the timer goes
    // with it.
    Component.onCompleted: firstFrame.start()
    Timer {
        id: firstFrame
        objectName: "rootShellFirstFrame"
        interval: 0
        onTriggered: RootShellFirstFrame.shown()
    }

    Component {
        id: rootScreen
        LegacyRootScreen {}
    }
    Component {
        id: desktopShell
        DesktopRootShell {}
    }
}
