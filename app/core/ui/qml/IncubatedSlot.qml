import QtQuick

// A block built by incubation: once `active`, its `delegate` is made over
// the next frames where the window drives the engine's incubation (at once
// where nothing does), so a large view does not stall the one frame that
// asks for it; then it is kept, also when `active` drops. Until it is made
// the slot is empty and `item` is null.
Item {
    id: slot
    property Component delegate: null
    property bool active: true
    // False: made at once, as a plain child would be (read when the slot is made).
    property bool asynchronous: true
    readonly property Item item: slot.made
    property Item made: null
    signal built()

    Instantiator {
        id: maker
        asynchronous: slot.asynchronous
        active: slot.active || slot.made !== null
        model: 1
        delegate: slot.delegate
        onObjectAdded: (index, object) => {
            const made = object as Item;
            made.parent = slot;
            slot.made = made;
            slot.built();
        }
        onObjectRemoved: (index, object) => {
            if (object === slot.made)
                slot.made = null;
        }
    }
}
