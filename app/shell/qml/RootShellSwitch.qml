import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// Shown once the boot has finished; re-reads the form factor on every
// settings change: on TV the TV shell (registered by the TV area under
// "tvRootShell"), on the desktop the desktop shell, else the root screen
// itself. Until its own issue the desktop shell is a stand-in that holds
// the root screen.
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
        sourceComponent: rootScreen
        onLoaded: {
            const root = shellLoader.item as LegacyRootScreen;
            if (root)
                root.navigator = Qt.binding(function() { return shell.navigator; });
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

    Item {
        objectName: shell.shellKind === "tv" ? "tvRootShellHost"
                    : (shell.shellKind === "desktop" ? "desktopRootShell" : "rootShellPlain")
        anchors.fill: parent
        // The desktop shell's Escape closes the topmost page.
        Shortcut {
            enabled: shell.shellKind === "desktop"
            sequence: "Escape"
            onActivated: {
                const nav = shell.navigator;
                if (nav && nav.depth > 1)
                    nav.pop();
            }
        }
    }

    Component {
        id: rootScreen
        LegacyRootScreen {}
    }
}
