import QtQuick
import QtQuick.Templates as T

// Gives the keys back, when `popup` closes, to the item that had them when
// it opened (with the same reason, so a mark reached by Tab shows again),
// unless they have gone on elsewhere meanwhile (a page the popup opened).
QtObject {
    id: keeper
    property T.Popup popup: null
    property Item before: null
    property int reason: Qt.OtherFocusReason

    function holds(outer: Item, inner: Item): bool {
        for (let at = inner; at; at = at.parent) {
            if (at === outer)
                return true;
        }
        return false;
    }

    property Connections watch: Connections {
        target: keeper.popup
        function onAboutToShow() {
            const host = keeper.popup.parent;
            const window = host ? host.Window.window : null;
            keeper.before = window ? window.activeFocusItem : null;
            const control = keeper.before as T.Control;
            keeper.reason = control ? control.focusReason : Qt.OtherFocusReason;
        }
        function onClosed() {
            const item = keeper.before;
            keeper.before = null;
            if (!item || !item.visible || !item.enabled)
                return;
            const window = item.Window.window;
            const now = window ? window.activeFocusItem : null;
            const own = keeper.popup.contentItem ? keeper.popup.contentItem.parent : null;
            // Fallen back to a scope round the item, or left in the popup.
            if (now !== item && (!now || keeper.holds(now, item) || (own && keeper.holds(own, now))))
                item.forceActiveFocus(keeper.reason);
        }
    }
}
