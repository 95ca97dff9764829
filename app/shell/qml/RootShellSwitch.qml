import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// Shown once the boot has finished; re-reads the form factor on every
// settings change: on TV the TV shell, on the desktop the desktop shell,
// else the root screen itself. Until their own issues the two shells are
// stand-ins that hold the root screen.
Item {
    id: shell
    // The app's navigator, handed to the root screen.
    property StackView navigator: null
    readonly property string shellKind: FormFactor.isTv ? "tv" : (FormFactor.isDesktop ? "desktop" : "root")

    Loader {
        id: shellLoader
        objectName: "rootShellLoader"
        anchors.fill: parent
        sourceComponent: rootScreen
        onLoaded: {
            const root = shellLoader.item as LegacyRootScreen;
            if (root)
                root.navigator = Qt.binding(function() { return shell.navigator; });
        }
    }

    Item {
        objectName: shell.shellKind === "tv" ? "tvRootShell"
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

    // The TV root's own start while the TV shell shows.
    Loader {
        active: shell.shellKind === "tv"
        sourceComponent: Item {
            TvRootShellState {
                objectName: "tvRootShellState"
                Component.onCompleted: start()
            }
        }
    }

    Component {
        id: rootScreen
        LegacyRootScreen {}
    }
}
