import QtQuick
import QtQuick.Controls
import Quorvinel.Shell

// The desktop layout's root: the root screen in one focus group, and Escape
// (alone, repeats included) closing the topmost page the way a back press
// would, so a page that refuses to be left stays.
FocusScope {
    id: shell
    objectName: "desktopRootShell"
    property StackView navigator: null
    readonly property LegacyRootScreen rootScreen: screen

    function popTopPage() {
        const nav = shell.navigator;
        if (!nav || nav.depth <= 1)
            return;
        const page = nav.currentItem;
        // A page with its own back handling decides itself.
        if (page && typeof page.systemBack === "function")
            page.systemBack();
        else
            nav.pop();
    }

    Shortcut {
        objectName: "desktopRootShellEscape"
        sequence: "Escape"
        autoRepeat: true
        onActivated: shell.popTopPage()
    }

    LegacyRootScreen {
        id: screen
        anchors.fill: parent
        focus: true
        navigator: shell.navigator
    }
}
