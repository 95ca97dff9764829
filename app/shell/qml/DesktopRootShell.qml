import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// The desktop layout's root: the root screen in one focus group, and Escape
// (alone, repeats included) closing the topmost page the way a back press
// would, so a page that refuses to be left stays. The focused control has
// Escape first: a notice, dialog or field that takes it keeps the page.
FocusScope {
    id: shell
    objectName: "desktopRootShell"
    property StackView navigator: null
    // The root screen; tests hand in a lighter one.
    property Component screen: legacyRootScreen
    readonly property Item rootScreen: holder.item as Item

    // The page when it handles a back press itself, else null.
    function pageBack(page: var): var {
        return page && typeof page["systemBack"] === "function" ? page : null;
    }
    function popTopPage() {
        const nav = shell.navigator;
        if (!nav || nav.depth <= 1)
            return;
        // A page with its own back handling decides itself.
        const page = shell.pageBack(nav.currentItem);
        if (page)
            page.systemBack();
        else
            nav.pop();
    }

    EscapeFallback {
        objectName: "desktopRootShellEscape"
        onTriggered: shell.popTopPage()
    }

    Loader {
        id: holder
        anchors.fill: parent
        focus: true
        sourceComponent: shell.screen
        onLoaded: {
            if ("navigator" in holder.item)
                holder.item.navigator = Qt.binding(function() { return shell.navigator; });
        }
    }
    Component {
        id: legacyRootScreen
        LegacyRootScreen {}
    }
}
