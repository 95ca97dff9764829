import QtQuick

// One view at a time, made afresh for each `key`: the view of a new key is
// made over the next frames where the window drives the engine's incubation
// (at once where nothing does), out of sight, while the one before still
// shows, and takes its place once whole, in one step. A view still being
// made when the key moves on is dropped unmade. While `holding`, a view made
// meanwhile waits, and takes its place after the event that ends the hold.
// The delegate is given its key as the required property `key`; one that
// makes parts of its own after it is made has a `whole` property, false
// until they stand.
Item {
    id: swap
    property Component delegate: null
    property var key
    property bool holding: false
    // The shown view, null until the first is whole.
    readonly property Item item: swap.shown
    property Item shown: null
    signal swapped()

    // At most two rows: the shown view's, then the one being made.
    ListModel {
        id: views
    }
    function follow() {
        for (let i = views.count - 1; i >= 0; --i) {
            if (!views.get(i).shown)
                views.remove(i);
        }
        if (views.count > 0 && views.get(0).key === swap.key)
            return;
        // Made at once (nothing drives the incubation), it is placed after
        // the event at hand, never inside the handler that moved the key.
        swap.following = true;
        views.append({ key: swap.key, shown: false });
        swap.following = false;
    }
    property bool following: false
    onKeyChanged: swap.follow()
    Component.onCompleted: swap.follow()

    function arrived(view: Item) {
        // A view that makes parts of its own after it is made says so by a
        // `whole` property, and shows only once they stand: the engine does
        // not always hold a view's making for what it starts meanwhile (on a
        // busy machine the player came after its area had shown).
        if (view && view.whole === false) {
            const onWhole = () => {
                if (!view.whole)
                    return;
                view.wholeChanged.disconnect(onWhole);
                swap.placeLater(view);
            };
            view.wholeChanged.connect(onWhole);
            return;
        }
        if (swap.following)
            swap.placeLater(view);
        else
            swap.place(view);
    }
    function placeLater(view: Item) {
        swap.waiting = view;
        placing.restart();
    }
    property Item waiting: null
    Timer {
        id: placing
        interval: 0
        onTriggered: {
            const view = swap.waiting;
            swap.waiting = null;
            swap.place(view);
        }
    }
    function place(view: Item) {
        let row = -1;
        for (let i = 0; view && i < maker.count; ++i) {
            if (maker.objectAt(i) === view)
                row = i;
        }
        // Dropped meanwhile for a newer key.
        if (row < 0)
            return;
        if (swap.holding) {
            swap.held = view;
            return;
        }
        // The old one goes first, so the new one's focus finds its scope free.
        const hadKeys = swap.holdsKeys(swap.shown);
        for (let i = row - 1; i >= 0; --i)
            views.remove(i);
        views.setProperty(0, "shown", true);
        view.parent = swap;
        swap.shown = view;
        // Keys the old view held go on to the new one where nothing in it
        // took them: left to the enclosing scope, they reached whatever
        // that scope does with keys (a swipe view's list turns its pages).
        if (hadKeys && !swap.holdsKeys(view))
            view.forceActiveFocus();
        swap.swapped();
    }
    // The window's keys are with `view` or an item inside it.
    function holdsKeys(view: Item): bool {
        for (let at = view ? view.Window.activeFocusItem : null; at; at = at.parent) {
            if (at === view)
                return true;
        }
        return false;
    }
    // Made during the hold; a release that ends it reaches the view it
    // started on before that view goes.
    property Item held: null
    onHoldingChanged: {
        if (swap.holding || !swap.held)
            return;
        const view = swap.held;
        swap.held = null;
        swap.placeLater(view);
    }

    Instantiator {
        id: maker
        model: views
        asynchronous: true
        delegate: swap.delegate
        onObjectAdded: (index, object) => swap.arrived(object as Item)
        // Unmade, or going with the swap, it has nothing to hide.
        onObjectRemoved: (index, object) => {
            const view = object as Item;
            if (!view)
                return;
            view.parent = null;
            if (view === swap.shown)
                swap.shown = null;
        }
    }
}
