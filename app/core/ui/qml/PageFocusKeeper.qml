import QtQuick
import QtQuick.Controls

// Keeps the keys with a navigator's top page. A pushed page takes them at
// once: the page it covers is hidden under it, and a control there that
// kept the keys would send Tab on through the covered page. A page
// uncovered again gets back the control that last had the keys in it (with
// the same reason, so a mark reached by Tab shows again).
QtObject {
    id: keeper
    property StackView navigator: null
    property Item shownPage: null
    // The control that last had the keys in the shown page. Followed as the
    // keys move: by the time the navigator tells of a new page, it has
    // already moved them.
    property Item lastFocused: null
    property int lastReason: Qt.OtherFocusReason
    // {page, item, reason} for each covered page.
    property var covered: []

    function holds(page: Item, item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === page)
                return true;
        }
        return false;
    }

    // Tab on a page that holds the keys itself passes over everything in it
    // to the window's first stop (Qt 6.4 walks on from the page's scope),
    // though the page's own chain leads into it: the keys go on to the
    // page's first stop instead. Untyped: compiled, Qt 6.4 lost the chain.
    function enterPage(item, before) {
        const page = keeper.shownPage;
        if (!page || before !== page || !item || keeper.holds(page, item))
            return false;
        const window = page.Window.window;
        const first = window ? window.contentItem.nextItemInFocusChain(true) : null;
        const inside = page.nextItemInFocusChain(true);
        if (item !== first || !inside || inside === page || !keeper.holds(page, inside))
            return false;
        // After the move that is under way has ended.
        Qt.callLater(() => {
            if (window.activeFocusItem === item && keeper.shownPage === page)
                inside.forceActiveFocus(Qt.TabFocusReason);
        });
        return true;
    }

    // Where the keys were before their last move, anywhere in the window.
    property Item keysWere: null

    function focusMoved(item: Item) {
        const before = keeper.keysWere;
        keeper.keysWere = item;
        if (keeper.enterPage(item, before))
            return;
        if (item && keeper.shownPage && keeper.holds(keeper.shownPage, item)) {
            keeper.lastFocused = item;
            const control = item as Control;
            keeper.lastReason = control ? control.focusReason : Qt.OtherFocusReason;
        }
    }

    function follow() {
        const page = keeper.navigator ? keeper.navigator.currentItem : null;
        const before = keeper.shownPage;
        if (page === before)
            return;
        // Pages gone (popped) drop out; the one being covered is remembered.
        const kept = keeper.covered.filter(entry => entry.page && entry.item && entry.page !== page
                                                    && entry.page !== before);
        if (before && keeper.lastFocused && keeper.holds(before, keeper.lastFocused)
                && keeper.navigator.find(p => p === before))
            kept.push({page: before, item: keeper.lastFocused, reason: keeper.lastReason});
        const back = keeper.covered.find(entry => entry.page === page && entry.item && keeper.holds(page, entry.item));
        keeper.covered = kept;
        keeper.shownPage = page;
        keeper.lastFocused = null;
        if (!page)
            return;
        const window = keeper.navigator.Window.window;
        const focused = window ? window.activeFocusItem : null;
        if (back && back.item.enabled)
            back.item.forceActiveFocus(back.reason);
        else if (!focused || !keeper.holds(page, focused))
            page.forceActiveFocus();
        keeper.focusMoved(window ? window.activeFocusItem : null);
    }

    property Connections watchPages: Connections {
        target: keeper.navigator
        function onCurrentItemChanged() { keeper.follow(); }
    }
    property Connections watchKeys: Connections {
        target: keeper.navigator ? keeper.navigator.Window.window : null
        function onActiveFocusItemChanged() {
            keeper.focusMoved(keeper.navigator.Window.window.activeFocusItem);
        }
    }
    Component.onCompleted: keeper.follow()
}
