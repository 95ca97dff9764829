import QtQuick
import QtQuick.Controls

// Keeps the keys with a navigator's top page. A pushed page takes them at
// once: the page it covers is hidden under it, and a control there that
// kept the keys would send Tab on through the covered page. A page
// uncovered again gets back the control that had the keys when it was
// covered (with the same reason, so a mark reached by Tab shows again).
QtObject {
    id: keeper
    property StackView navigator: null
    property Item shownPage: null
    // {page, item, reason} for each covered page that had the keys.
    property var covered: []

    function holds(page: Item, item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === page)
                return true;
        }
        return false;
    }

    function follow() {
        const page = keeper.navigator ? keeper.navigator.currentItem : null;
        const before = keeper.shownPage;
        if (page === before)
            return;
        const window = keeper.navigator.Window.window;
        const focused = window ? window.activeFocusItem : null;
        // Pages gone (popped) drop out; the one being covered is remembered.
        const kept = keeper.covered.filter(entry => entry.page && entry.item && entry.page !== page
                                                    && entry.page !== before);
        if (before && focused && keeper.holds(before, focused) && keeper.navigator.find(p => p === before))
            kept.push({page: before, item: focused,
                       reason: focused.focusReason !== undefined ? focused.focusReason : Qt.OtherFocusReason});
        const back = keeper.covered.find(entry => entry.page === page && entry.item && keeper.holds(page, entry.item));
        keeper.covered = kept;
        keeper.shownPage = page;
        if (!page)
            return;
        if (back && back.item.visible && back.item.enabled)
            back.item.forceActiveFocus(back.reason);
        else if (!focused || !keeper.holds(page, focused))
            page.forceActiveFocus();
    }

    property Connections watch: Connections {
        target: keeper.navigator
        function onCurrentItemChanged() { keeper.follow(); }
    }
}
